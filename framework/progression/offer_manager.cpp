#include "framework/progression/offer_manager.h"

#include "engine/assets/reflection.h"
#include "engine/core/log.h"
#include "framework/core/ads/ad_manager.h"
#include "framework/core/events/core_events.h"
#include "framework/core/events/data_storage_events.h"
#include "framework/core/events/event_manager.h"
#include "framework/core/events/progression_events.h"
#include "framework/core/save/game_save.h"
#include "framework/core/singleton/singleton.h"
#include "framework/core/startup/resource_manager.h"
#include "framework/core/utils/os.h"
#include "framework/progression/level_manager.h"
#include "framework/progression/progression.h"

void OfferManager::Start() {
    Singleton::SetInstance(this, instance);
    EventManager::AddListener<Events::Progression::Start>(this, [this] {
        if (skinOfferCooldown > 0) --skinOfferCooldown;
    });
    EventManager::AddListener<Events::DataStorage::CloudSaveLoaded>(this, [this] { Load(); });
    EventManager::AddListener<Events::Core::Init>(this, [this] { OnSceneInit(); });
    if (!ResourceManager::instance) {
        Engine::Log::Error("OfferManager: no ResourceManager to run its start-up work");
        return;
    }
    ResourceManager::instance->AddToLoadingQueue(
        [self = Engine::Ref<OfferManager>(this)] {
            if (self) self->Init();
        },
        "OfferManager");
}

void OfferManager::Init() {
    skinOfferCooldown = 0;
    Load();
}

int32_t OfferManager::CommonLevelNumber() {
    return LevelManager::instance ? LevelManager::instance->GetCommonLevelNumber() : 1;
}

bool OfferManager::ShouldShowRateOffer(int32_t currentLevel) const {
    const bool interstitialDue =
        AdManager::instance && AdManager::instance->ShouldShowInterstitialAd();
    return shouldTryToShowRateOffer && !interstitialDue && currentLevel >= nextRateOfferTryLevel;
}

void OfferManager::OnSceneInit() {
    if (ShouldShowRateOffer(CommonLevelNumber())) StartRoutine(RateOfferRoutine());
}

Engine::Routine OfferManager::RateOfferRoutine() {
    MarkRateOfferDone();
    co_await Engine::RealSeconds(RATE_OFFER_DELAY);
    Utils::OS::OpenRatePage(true);
}

bool OfferManager::ShouldShowInstagramOffer() const {
    return shouldTryToShowInstagramOffer && CommonLevelNumber() >= nextInstagramOfferTryLevel;
}

void OfferManager::OnShowInstagramOffer() {
    if (!shouldTryToShowInstagramOffer) return;
    if (nextInstagramOfferTryLevel == INSTAGRAM_OFFER_FIRST_LEVEL) {
        if (CommonLevelNumber() > INSTAGRAM_OFFER_LATE_LEVEL) {
            shouldTryToShowInstagramOffer = false;
        } else {
            nextInstagramOfferTryLevel = INSTAGRAM_OFFER_SECOND_LEVEL;
        }
    } else if (nextInstagramOfferTryLevel < INSTAGRAM_OFFER_SECOND_LEVEL) {
        shouldTryToShowInstagramOffer = false;
    } else {
        nextInstagramOfferTryLevel += INSTAGRAM_OFFER_LONG_TERM_INTERVAL;
    }
    Save();
}

void OfferManager::OnInstagramOfferAccepted() {
    shouldTryToShowInstagramOffer = false;
    Save();
}

void OfferManager::MarkRateOfferDone() {
    if (!shouldTryToShowRateOffer) return;
    shouldTryToShowRateOffer = false;
    Save();
}

void OfferManager::Load() {
    if (!GameSave::Exists(SAVE_FILE_NAME)) {
        const auto& progression = Progression::instance ? Progression::instance->config : nullptr;
        shouldTryToShowRateOffer = true;
        nextRateOfferTryLevel =
            progression ? progression->RateOfferLevel() : ProgressionConfig{}.RateOfferLevel();
        reservedFlag = RESERVED_FLAG_DEFAULT;
        reservedLevel = RESERVED_LEVEL_DEFAULT;
        shouldTryToShowInstagramOffer = true;
        nextInstagramOfferTryLevel = INSTAGRAM_OFFER_FIRST_LEVEL;
        Save();
        return;
    }
    GameSave save(GameSave::Type::READ, -1);
    save.Load(SAVE_FILE_NAME);
    const int32_t version = save.GetVersion();
    shouldTryToShowRateOffer = save.ReadBool(false);
    nextRateOfferTryLevel = save.ReadInt(0);
    if (version >= 1) {
        reservedFlag = save.ReadBool(false);
        reservedLevel = save.ReadInt(0);
    } else {
        reservedFlag = RESERVED_FLAG_DEFAULT;
        reservedLevel = RESERVED_LEVEL_DEFAULT;
    }
    if (version >= 2) {
        shouldTryToShowInstagramOffer = save.ReadBool(false);
        nextInstagramOfferTryLevel = save.ReadInt(0);
    } else {
        shouldTryToShowInstagramOffer = true;
        nextInstagramOfferTryLevel = INSTAGRAM_OFFER_FIRST_LEVEL;
    }
}

void OfferManager::Save() const {
    GameSave save(GameSave::Type::WRITE, SAVE_FILE_VERSION);
    save.WriteBool(shouldTryToShowRateOffer);
    save.WriteInt(nextRateOfferTryLevel);
    save.WriteBool(reservedFlag);
    save.WriteInt(reservedLevel);
    save.WriteBool(shouldTryToShowInstagramOffer);
    save.WriteInt(nextInstagramOfferTryLevel);
    save.Save(SAVE_FILE_NAME);
}

void RegisterOfferManagerTypes() {
    Engine::Reflect::Component<OfferManager>("OfferManager");
}
