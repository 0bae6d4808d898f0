#pragma once
// Decides when the player is asked for something between levels and remembers what was asked
// in "offers.bin": the rating request (once in the player's life, at a scene start from the
// configured level on when no interstitial is due), the social-account offer of the win menu
// (at level 6, again at 21, then every 50 levels until accepted), and a skin offer hook that
// this game never uses.
#include <cstdint>
#include <string_view>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "framework/core/save/persistent_manager.h"
#include "framework/core/singleton/singleton.h"

class OfferManager final : public PersistentManager {
  public:
    static constexpr std::string_view SAVE_FILE_NAME = "offers.bin";
    static constexpr int32_t SAVE_FILE_VERSION = 2;
    static constexpr int32_t INSTAGRAM_OFFER_FIRST_LEVEL = 6;
    static constexpr int32_t INSTAGRAM_OFFER_SECOND_LEVEL = 21;
    static constexpr int32_t INSTAGRAM_OFFER_LONG_TERM_INTERVAL = 50;
    // Above this level a player first meeting the offer is asked only once.
    static constexpr int32_t INSTAGRAM_OFFER_LATE_LEVEL = 15;
    static constexpr int32_t SKIN_OFFER_COOLDOWN = 3;
    // Real seconds between the scene start and the rating request.
    static constexpr float RATE_OFFER_DELAY = 0.3f;
    // What a new file, and one older than the reserved fields, keeps in them.
    static constexpr bool RESERVED_FLAG_DEFAULT = true;
    static constexpr int32_t RESERVED_LEVEL_DEFAULT = 50;

    static inline Singleton::Instance<OfferManager> instance;

    OfferManager() : PersistentManager("OfferManager", SAVE_FILE_NAME, SAVE_FILE_VERSION) {}

    bool ShouldShowRateOffer(int32_t currentLevel) const;
    bool ShouldShowInstagramOffer() const;
    void OnShowInstagramOffer();
    void OnInstagramOfferAccepted();
    bool ShouldShowSkinOffer() const { return false; }
    void OnShowSkinOffer() { skinOfferCooldown = SKIN_OFFER_COOLDOWN; }
    void OnRateOfferShown() { MarkRateOfferDone(); }
    void OnRateOfferAccepted() { MarkRateOfferDone(); }

    bool IsRateOfferDue() const { return shouldTryToShowRateOffer; }
    int32_t GetNextRateOfferTryLevel() const { return nextRateOfferTryLevel; }
    bool IsInstagramOfferDue() const { return shouldTryToShowInstagramOffer; }
    int32_t GetNextInstagramOfferTryLevel() const { return nextInstagramOfferTryLevel; }
    int32_t GetSkinOfferCooldown() const { return skinOfferCooldown; }

    void Start() override;

  private:
    void RegisterListeners() override;
    void Init() override;
    void Serialize(SaveArchive& archive) override;
    void OnSceneInit();
    Engine::Routine RateOfferRoutine();
    void MarkRateOfferDone();
    static int32_t CommonLevelNumber();

    bool shouldTryToShowRateOffer = true;
    int32_t nextRateOfferTryLevel = 0;
    bool reservedFlag = RESERVED_FLAG_DEFAULT;
    int32_t reservedLevel = RESERVED_LEVEL_DEFAULT;
    bool shouldTryToShowInstagramOffer = true;
    int32_t nextInstagramOfferTryLevel = INSTAGRAM_OFFER_FIRST_LEVEL;
    int32_t skinOfferCooldown = 0;
};
