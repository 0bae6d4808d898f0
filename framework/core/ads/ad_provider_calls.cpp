/*
 * Finds the provider for each call and logs when it is missing or throws. The missing-provider
 * flag lives in world state, so all callers share it.
 */
#include "framework/core/ads/ad_provider_calls.h"

#include "engine/core/log.h"
#include "framework/core/singleton/world_state.h"

namespace {

struct MissingProviderNote {
    bool reported = false;
};

}  // namespace

namespace AdProviderCalls {

AdProviderInterfaceBase* Find(std::string_view operation) {
    bool& reported = Singleton::WorldState<MissingProviderNote>().reported;
    AdProviderInterfaceBase* provider = AdProviderInterfaceBase::instance.Get();
    if (!provider && !reported) Engine::Log::Warning("No advert provider for {}", operation);
    // Finding a provider clears the flag, so a later loss is logged again.
    reported = !provider;
    return provider;
}

void LogFailure(std::string_view operation, const char* what) {
    if (what)
        Engine::Log::Warning("Advert provider failed in {}: {}", operation, what);
    else
        Engine::Log::Warning("Advert provider failed in {}", operation);
}

}  // namespace AdProviderCalls
