#pragma once
// The running score, which grows from level to level and is lost on a fail unless the player
// revives, and the best score ever reached. Each award is multiplied by a factor that grows
// with the level number. Nothing changes while a challenge is played. Kept in "score.bin".
#include <cstdint>
#include <string_view>

#include "engine/core/object.h"
#include "framework/core/save/persistent_manager.h"
#include "framework/core/singleton/singleton.h"

class ScoreManager final : public PersistentManager {
  public:
    static constexpr std::string_view SAVE_FILE_NAME = "score.bin";
    static constexpr int32_t SAVE_FILE_VERSION = 0;

    static inline Singleton::Instance<ScoreManager> instance;

    ScoreManager() : PersistentManager("ScoreManager", SAVE_FILE_NAME, SAVE_FILE_VERSION) {}

    int32_t GetScore() const { return score; }
    int32_t GetHighscore() const { return highscore; }
    int32_t GetScoreMultiplier() const { return scoreMultiplier; }
    // Asked after a fail: whether the lost run reached the best score.
    bool IsHighscore() const { return scoreBeforeFail > 0 && scoreBeforeFail >= highscore; }
    static int32_t CalculateScoreMultiplier(int32_t levelNumber);

    void Awake() override;

  private:
    void RegisterListeners() override;
    void Serialize(SaveArchive& archive) override;
    void OnStart();
    void OnAddScore(int32_t count);
    void OnWin();
    void OnFail();
    void OnRevive();

    int32_t score = 0;
    int32_t highscore = 0;
    int32_t scoreBeforeFail = 0;
    int32_t scoreMultiplier = 1;
};
