#pragma once
// Calls from the advert pacers into the provider in AdProviderInterfaceBase::instance. A
// missing provider or a throw is logged and never stops the game.
//
//   AdProviderCalls::Call("HideBannerAd", [](auto& p) { p.HideBannerAd("banner"); });
//   bool video = AdProviderCalls::Ask("HasMultipleInterstitialZones", false,
//                                     [](auto& p) { return p.HasMultipleInterstitialZones(); });
#include <exception>
#include <string_view>

#include "framework/core/ads/ad_provider_interface_base.h"

namespace AdProviderCalls {

// The provider, or null after a warning said once per world until one appears, since the
// pacers ask every few seconds.
AdProviderInterfaceBase* Find(std::string_view operation);
// `what` may be null for a throw that is no std::exception.
void LogFailure(std::string_view operation, const char* what);

// Runs one call into the provider; the answer tells whether the call returned normally.
template <class F>
bool Call(std::string_view operation, F&& call) {
    AdProviderInterfaceBase* provider = Find(operation);
    if (!provider) return false;
    try {
        call(*provider);
        return true;
    } catch (const std::exception& e) {
        LogFailure(operation, e.what());
    } catch (...) {
        LogFailure(operation, nullptr);
    }
    return false;
}

// A provider question; without an answer the base's default stands.
template <class T, class F>
T Ask(std::string_view operation, T fallback, F&& ask) {
    T answer = fallback;
    Call(operation, [&](AdProviderInterfaceBase& p) { answer = ask(p); });
    return answer;
}

}  // namespace AdProviderCalls
