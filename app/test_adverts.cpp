/*
 * Replaces the scene's advert provider with the test one on the same node, then applies the mode
 * strings in order. The start-up scene must already be loaded. The first bad mode ends the work,
 * with the swap and the earlier modes left in place.
 */
#include "app/test_adverts.h"

#include <charconv>

#include "engine/core/core.h"
#include "framework/core/ads/test_ad_provider_interface.h"

namespace Racer {

namespace {

// Splits at the first '=' and then at a colon: "x=delay:2.5" gives request "x", behaviour "delay"
// and 2.5 seconds. Without a colon, seconds stay 0.
bool ApplyMode(TestAdProviderInterface& provider, const std::string& mode) {
    const size_t eq = mode.find('=');
    if (eq == std::string::npos) return false;
    const std::string request = mode.substr(0, eq);
    std::string behaviour = mode.substr(eq + 1);
    float seconds = 0.0f;
    if (const size_t colon = behaviour.find(':'); colon != std::string::npos) {
        const std::string number = behaviour.substr(colon + 1);
        const auto [end, error] =
            std::from_chars(number.data(), number.data() + number.size(), seconds);
        // Comparing `end` with the end of the text rejects trailing characters, so "2s" fails
        // although it starts with a number.
        if (error != std::errc() || end != number.data() + number.size() || seconds < 0.0f)
            return false;
        behaviour.resize(colon);
        if (behaviour != "delay") return false;
    }
    return provider.SetMode(request, behaviour, seconds);
}

}  // namespace

bool UseTestAdverts(const std::vector<std::string>& modes) {
    AdProviderInterfaceBase* shipped = AdProviderInterfaceBase::instance.Get();
    if (!shipped) {
        Engine::Log::Error("--ads-test: the start-up scene has no advert provider");
        return false;
    }
    // The node is read first, because `shipped` must not be used once destroyed.
    Engine::Node* node = shipped->node();
    Engine::World::Current().DestroyImmediate(shipped);
    auto* provider = node->AddComponent<TestAdProviderInterface>();
    for (const std::string& mode : modes) {
        if (!ApplyMode(*provider, mode)) {
            Engine::Log::Error(
                "--ads-test: \"{}\" is not request=behaviour or request=delay:seconds", mode);
            return false;
        }
    }
    Engine::Log::Info(
        "Adverts come from the test provider; console: adtest <request> <behaviour>, "
        "adtestdelay <request> <seconds>");
    return true;
}

}  // namespace Racer
