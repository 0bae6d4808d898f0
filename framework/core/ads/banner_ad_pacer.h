#pragma once
// The banner: requested once the less-aggressive delay is over and retried every few seconds,
// refreshed by hand where the provider asks for that, and held back for the scene whose
// cross-promotion panel takes its place on Google Play.
#include "engine/core/routine.h"

class AdManager;

class BannerAdPacer {
  public:
    struct State {
        bool bannerAdLoading = false;
        bool bannerAdVisible = false;
        bool overrideHideBannerAd = false;
    };

    // The owner runs the banner's routine and must outlive this pacer.
    explicit BannerAdPacer(AdManager& owner) : owner_(owner) {}

    const State& state() const { return state_; }

    void StartBannerRoutine();
    // A new scene brings a banner held back for the last one's panel again.
    void UpdateBannerVisibility();
    void HideBannerForCrossPromotion();

  private:
    Engine::Routine BannerRoutine();
    void RequestBannerAd();
    void HideBannerAd();
    static bool IsBannerSharedWithCrossPromotion();

    AdManager& owner_;
    State state_;
    Engine::RoutineHandle bannerRoutine_;
};
