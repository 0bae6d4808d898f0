/*
 * Keeps two offer schedules, each made of a flag that says whether to ask at all and a level from
 * which to ask. The rating request is checked at each scene initialisation and runs by itself as a
 * routine, while the social offer waits for callers to query it and report back. Both compare
 * against the common level number. A change to either schedule is saved at once; the skin cooldown
 * lives only in memory.
 */
#include "framework/progression/offer_manager.h"

#include <algorithm>

#include "engine/assets/reflection.h"
#include "engine/core/log.h"
#include "framework/core/ads/ad_manager.h"
#include "framework/core/events/core_events.h"
#include "framework/core/events/event_manager.h"
#include "framework/core/events/progression_events.h"
#include "framework/core/singleton/singleton.h"
#include "framework/core/utils/os.h"
#include "framework/progression/level_manager.h"
#include "framework/progression/progression.h"

void OfferManager::Start() {
    // Published first, so the instance is already set while the base class start runs.
    Singleton::SetInstance(this, instance);
    PersistentManager::Start();
}

void OfferManager::RegisterListeners() {
    EventManager::AddListener<Events::Progression::Start>(this, [this] {
        if (skinOfferCooldown > 0) --skinOfferCooldown;
    });
    EventManager::AddListener<Events::Core::Init>(this, [this] { OnSceneInit(); });
}

void OfferManager::Init() {
    skinOfferCooldown = 0;
    Load();
}

// Without a LevelManager the player counts as being on level 1, which is below the first social
// offer level.
int32_t OfferManager::CommonLevelNumber() {
    return LevelManager::instance ? LevelManager::instance->GetCommonLevelNumber() : 1;
}

bool OfferManager::ShouldShowRateOffer(int32_t currentLevel) const {
    const bool interstitialDue =
        AdManager::instance && AdManager::instance->ShouldShowInterstitialAd();
    // A due interstitial only postpones the request: the flag stays set, so the next scene
    // initialisation tries again.
    return shouldTryToShowRateOffer && !interstitialDue && currentLevel >= nextRateOfferTryLevel;
}

void OfferManager::OnSceneInit() {
    if (ShouldShowRateOffer(CommonLevelNumber())) StartRoutine(RateOfferRoutine());
}

Engine::Routine OfferManager::RateOfferRoutine() {
    // Spent before the wait, so another scene initialisation within the delay cannot start a
    // second request.
    MarkRateOfferDone();
    co_await Engine::RealSeconds(RATE_OFFER_DELAY);
    Utils::OS::OpenRatePage(true);
}

bool OfferManager::ShouldShowInstagramOffer() const {
    return shouldTryToShowInstagramOffer && CommonLevelNumber() >= nextInstagramOfferTryLevel;
}

void OfferManager::OnShowInstagramOffer() {
    if (!shouldTryToShowInstagramOffer) return;
    // The stored level doubles as the stage of the schedule. First shown at level 8, the offer
    // moves on to 21; first shown at level 16, it is over.
    if (nextInstagramOfferTryLevel == INSTAGRAM_OFFER_FIRST_LEVEL) {
        if (CommonLevelNumber() > INSTAGRAM_OFFER_LATE_LEVEL) {
            shouldTryToShowInstagramOffer = false;
        } else {
            nextInstagramOfferTryLevel = INSTAGRAM_OFFER_SECOND_LEVEL;
        }
    } else if (nextInstagramOfferTryLevel < INSTAGRAM_OFFER_SECOND_LEVEL) {
        // Reached by a stored level below 21 other than 6, such as 0, which belongs to no stage;
        // the offer then ends.
        shouldTryToShowInstagramOffer = false;
    } else {
        // Counted from the stored level: 21 becomes 71, then 121. Clamping before the addition
        // keeps the result within 1,000,050, the upper bound given in Serialize.
        nextInstagramOfferTryLevel =
            std::min(nextInstagramOfferTryLevel, LevelManager::MAX_LEVEL_NUMBER) +
            INSTAGRAM_OFFER_LONG_TERM_INTERVAL;
    }
    Save();
}

void OfferManager::OnInstagramOfferAccepted() {
    shouldTryToShowInstagramOffer = false;
    Save();
}

void OfferManager::MarkRateOfferDone() {
    // The routine and both rating callbacks end up here, so only the first call changes and saves
    // the record.
    if (!shouldTryToShowRateOffer) return;
    shouldTryToShowRateOffer = false;
    Save();
}

void OfferManager::Serialize(SaveArchive& archive) {
    using Level = SaveArchive::Number<int32_t>;
    constexpr int32_t MAX_LEVEL = LevelManager::MAX_LEVEL_NUMBER;
    // The conditional yields a temporary shared_ptr, which the reference keeps alive to the end of
    // the function. It is null without a Progression or without its config, and the struct's
    // default level is then used.
    const auto& progression = Progression::instance ? Progression::instance->config : nullptr;
    const int32_t rateOfferLevel =
        progression ? progression->RateOfferLevel() : ProgressionConfig{}.RateOfferLevel();
    archive.Bool("shouldTryToShowRateOffer", shouldTryToShowRateOffer,
                 {.fallback = false, .initial = true});
    archive.Int("nextRateOfferTryLevel", nextRateOfferTryLevel,
                Level{.fallback = 0, .initial = rateOfferLevel, .min = 0, .max = MAX_LEVEL});
    archive.Bool("reservedFlag", reservedFlag,
                 {.fallback = false, .initial = RESERVED_FLAG_DEFAULT, .since = 1});
    archive.Int("reservedLevel", reservedLevel,
                {.fallback = 0, .initial = RESERVED_LEVEL_DEFAULT, .since = 1});
    archive.Bool("shouldTryToShowInstagramOffer", shouldTryToShowInstagramOffer,
                 {.fallback = false, .initial = true, .since = 2});
    // The long-term offer moves on by 50 levels each time, so it may run past the last level.
    archive.Int("nextInstagramOfferTryLevel", nextInstagramOfferTryLevel,
                Level{.fallback = 0,
                      .initial = INSTAGRAM_OFFER_FIRST_LEVEL,
                      .min = 0,
                      .max = MAX_LEVEL + INSTAGRAM_OFFER_LONG_TERM_INTERVAL,
                      .since = 2});
}

void RegisterOfferManagerTypes() {
    Engine::Reflect::Component<OfferManager>("OfferManager");
}
