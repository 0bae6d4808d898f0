/*
 * Answers advert requests in a chosen way and records what it was asked. Loads, shows and banner
 * requests are logged first and then, apart from interstitial shows, answered according to the
 * mode set for their kind: at once, later, with a failure, not at all or by throwing. Modes are
 * set from code or by two console commands whose words are translated into enum values. Because
 * logging comes before answering, a request that throws or is left unanswered still appears in the
 * recorded calls.
 */
#include "framework/core/ads/test_ad_provider_interface.h"

#include <stdexcept>

#include "engine/assets/reflection.h"
#include "engine/core/log.h"
#include "framework/core/console/debug_console.h"

namespace {

// These are the exact, case-sensitive words the parser accepts; a new enum value needs a row here
// before it can be set by name.
constexpr std::pair<std::string_view, TestAdProviderInterface::Request> REQUEST_NAMES[] = {
    {"rewarded-load", TestAdProviderInterface::Request::REWARDED_LOAD},
    {"rewarded-show", TestAdProviderInterface::Request::REWARDED_SHOW},
    {"interstitial-load", TestAdProviderInterface::Request::INTERSTITIAL_LOAD},
    {"banner", TestAdProviderInterface::Request::BANNER},
};

constexpr std::pair<std::string_view, TestAdProviderInterface::Behaviour> BEHAVIOUR_NAMES[] = {
    {"succeed", TestAdProviderInterface::Behaviour::SUCCEED},
    {"fail", TestAdProviderInterface::Behaviour::FAIL},
    {"delay", TestAdProviderInterface::Behaviour::DELAY},
    {"cancel", TestAdProviderInterface::Behaviour::CANCEL},
    {"incomplete", TestAdProviderInterface::Behaviour::INCOMPLETE},
    {"throw", TestAdProviderInterface::Behaviour::THROW},
};

}  // namespace

void TestAdProviderInterface::Awake() {
    AdProviderInterfaceBase::Awake();
    RegisterConsoleCommand();
}

// Both commands share one setter. It holds a checkable reference, so a command run after the
// provider is gone does nothing.
void TestAdProviderInterface::RegisterConsoleCommand() {
    const Engine::Ref<TestAdProviderInterface> self(this);
    auto set = [self](const std::string& request, const std::string& behaviour, float delay) {
        TestAdProviderInterface* provider = self.Get();
        if (!provider) return;
        if (provider->SetMode(request, behaviour, delay))
            Engine::Log::Info("Test adverts: {} now {}", request, behaviour);
        else
            Engine::Log::Warning("Test adverts: unknown request \"{}\" or behaviour \"{}\"",
                                 request, behaviour);
    };
    // The delay is passed as 0, so the word "delay" given to this command means an answer after
    // zero seconds, and an earlier delay is not kept.
    DInternal::DebugConsole::AddCommand(
        "adtest",
        "Sets how test adverts answer a request: succeed, fail, cancel, incomplete or throw",
        std::function<void(std::string, std::string)>(
            [set](std::string request, std::string behaviour) { set(request, behaviour, 0.0f); }),
        "ads");
    // The behaviour word is fixed here, so "adtestdelay banner 5" sets banners to DELAY with 5
    // real seconds.
    DInternal::DebugConsole::AddCommand(
        "adtestdelay", "Makes test adverts answer a request after this many seconds",
        std::function<void(std::string, float)>(
            [set](std::string request, float seconds) { set(request, "delay", seconds); }),
        "ads");
}

std::optional<TestAdProviderInterface::Request> TestAdProviderInterface::ParseRequest(
    std::string_view name) {
    for (const auto& [text, request] : REQUEST_NAMES)
        if (text == name) return request;
    return std::nullopt;
}

std::optional<TestAdProviderInterface::Behaviour> TestAdProviderInterface::ParseBehaviour(
    std::string_view name) {
    for (const auto& [text, behaviour] : BEHAVIOUR_NAMES)
        if (text == name) return behaviour;
    return std::nullopt;
}

// Both words are checked before anything is written, so a rejected command leaves the old mode in
// place.
bool TestAdProviderInterface::SetMode(std::string_view request, std::string_view behaviour,
                                      float delay) {
    const auto r = ParseRequest(request);
    const auto b = ParseBehaviour(behaviour);
    if (!r || !b) return false;
    // Only a rewarded show has an incomplete callback; for other kinds Answer would return without
    // calling anything.
    if (*b == Behaviour::INCOMPLETE && *r != Request::REWARDED_SHOW) return false;
    // Starting from the current mode keeps its error code, which the console words cannot set.
    Mode mode = GetMode(*r);
    mode.behaviour = *b;
    mode.delay = delay;
    SetMode(*r, mode);
    return true;
}

// Matches the operation name exactly and counts from the last ClearCalls, whatever the zone.
size_t TestAdProviderInterface::CountCalls(std::string_view operation) const {
    size_t n = 0;
    for (const Call& call : calls_)
        if (call.operation == operation) ++n;
    return n;
}

// Runs at most one of the two closures. SUCCEED and FAIL run it before the request returns, so a
// caller must have its own state ready before asking.
void TestAdProviderInterface::Answer(Request request, const std::string& operation,
                                     std::function<void()> succeed, std::function<void()> fail) {
    const Mode& mode = GetMode(request);
    switch (mode.behaviour) {
        case Behaviour::SUCCEED:
            succeed();
            return;
        case Behaviour::FAIL:
            fail();
            return;
        // A delayed answer is a success; there is no delayed failure. The delay is copied now, so
        // changing the mode later does not move an answer already pending.
        case Behaviour::DELAY:
            StartRoutine(AnswerLater(mode.delay, std::move(succeed)));
            return;
        // Neither closure runs, which leaves the caller to its own timeout, such as the rewarded
        // pacer's limit on a zone that stays LOADING.
        case Behaviour::CANCEL:
            return;
        case Behaviour::INCOMPLETE:
            return;  // handled by the rewarded show itself
        // No callback has run when this leaves, so the caller has to treat the exception itself as
        // the answer.
        case Behaviour::THROW:
            throw std::runtime_error("test provider refuses " + operation);
    }
}

// Both parameters are taken by value so that they live in the coroutine across the wait.
Engine::Routine TestAdProviderInterface::AnswerLater(float delay, std::function<void()> answer) {
    co_await Engine::RealSeconds(delay);
    answer();
}

void TestAdProviderInterface::LoadRewardedAd(const std::string& zoneName,
                                             LoadedCallback successCallback,
                                             LoadFailedCallback failureCallback) {
    calls_.push_back({"LoadRewardedAd", zoneName});
    // A handle is used up by each request, even one that fails: if the first load fails and the
    // second succeeds, the second advert carries 2. Rewarded and interstitial loads share the
    // counter, so a handle never stands for two adverts.
    const AdHandle handle = nextHandle_++;
    const AdError error = GetMode(Request::REWARDED_LOAD).error;
    Answer(
        Request::REWARDED_LOAD, "LoadRewardedAd",
        [successCallback, zoneName, handle] { successCallback(zoneName, handle); },
        [failureCallback, zoneName, error] { failureCallback(zoneName, error); });
}

// The internal zone is recorded, while the callbacks receive the zone name the game asked for.
void TestAdProviderInterface::ShowRewardedAd(
    const std::string& zoneName, const std::string& internalZoneName, ZoneCallback rewardCallback,
    ZoneCallback failureCallback, ZoneCallback incompleteCallback, const AdHandle& data) {
    calls_.push_back({"ShowRewardedAd", internalZoneName});
    shownHandles_.push_back(data);
    // Answer has room for two outcomes only, so the third is dealt with before it is reached.
    if (GetMode(Request::REWARDED_SHOW).behaviour == Behaviour::INCOMPLETE) {
        incompleteCallback(zoneName);
        return;
    }
    Answer(
        Request::REWARDED_SHOW, "ShowRewardedAd",
        [rewardCallback, zoneName] { rewardCallback(zoneName); },
        [failureCallback, zoneName] { failureCallback(zoneName); });
}

void TestAdProviderInterface::LoadInterstitialAd(const std::string& zoneName,
                                                 LoadedCallback successCallback,
                                                 LoadFailedCallback failureCallback) {
    calls_.push_back({"LoadInterstitialAd", zoneName});
    const AdHandle handle = nextHandle_++;
    const AdError error = GetMode(Request::INTERSTITIAL_LOAD).error;
    Answer(
        Request::INTERSTITIAL_LOAD, "LoadInterstitialAd",
        [successCallback, zoneName, handle] { successCallback(zoneName, handle); },
        [failureCallback, zoneName, error] { failureCallback(zoneName, error); });
}

// This call has no callbacks and so no mode to follow. The handle joins the same list as rewarded
// shows, in the order shown.
void TestAdProviderInterface::ShowInterstitialAd(const std::string& zoneName,
                                                 const AdHandle& data) {
    calls_.push_back({"ShowInterstitialAd", zoneName});
    shownHandles_.push_back(data);
}

void TestAdProviderInterface::ShowBannerAd(const std::string& zoneName,
                                           ZoneCallback successCallback,
                                           LoadFailedCallback failureCallback) {
    calls_.push_back({"ShowBannerAd", zoneName});
    // The error is read at request time and matters only to FAIL. No handle is taken, since a
    // banner is not loaded separately.
    const AdError error = GetMode(Request::BANNER).error;
    Answer(
        Request::BANNER, "ShowBannerAd", [successCallback, zoneName] { successCallback(zoneName); },
        [failureCallback, zoneName, error] { failureCallback(zoneName, error); });
}

void TestAdProviderInterface::HideBannerAd(const std::string& zoneName) {
    calls_.push_back({"HideBannerAd", zoneName});
}

// Three of the provider's settings are registered as fields; the others keep their defaults unless
// code sets them.
void RegisterTestAdProviderInterfaceTypes() {
    Engine::Reflect::Component<TestAdProviderInterface>("TestAdProviderInterface")
        .Field("multipleInterstitialZones", &TestAdProviderInterface::multipleInterstitialZones)
        .Field("aggressive", &TestAdProviderInterface::aggressive)
        .Field("nonAggressiveDelay", &TestAdProviderInterface::nonAggressiveDelay);
}
