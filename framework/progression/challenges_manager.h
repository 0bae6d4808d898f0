#pragma once
// The fixed series of challenge levels: which are finished, which were unlocked by a video,
// and which one is being played. Starting one restarts the game scene, and the level manager
// then loads the challenge level; the try ends on a win, a fail or the home button, and the
// challenge goes idle at the end of that scene. The state lives in "challenges.bin".
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "framework/core/save/persistent_manager.h"
#include "framework/core/singleton/singleton.h"
#include "framework/progression/challenge_data.h"
#include "framework/progression/challenge_win_level.h"

class ChallengesManager final : public PersistentManager {
  public:
    static constexpr int32_t CHALLENGE_COUNT = 15;
    static constexpr std::string_view SAVE_FILE_NAME = "challenges.bin";
    static constexpr int32_t SAVE_FILE_VERSION = 1;

    static inline Singleton::Instance<ChallengesManager> instance;

    ChallengesManager()
        : PersistentManager("ChallengesManager", SAVE_FILE_NAME, SAVE_FILE_VERSION) {}

    void Init() override;
    // The fifteen challenges, without loading them (Init does both).
    void BuildChallenges();
    void StartChallenge(int32_t index);
    // The challenge at 0 to 14; none before Init or outside that range.
    Challenge* GetChallenge(int32_t index) const;
    bool IsAnyChallengeActive() const { return activeChallenge != nullptr; }
    Challenge* GetActiveChallenge() const { return activeChallenge; }
    int32_t GetActiveChallengeNumber() const;
    void SetTryOver();
    bool HasAnyChallengeBeenPlayed() const { return hasPlayedAnyChallenge; }
    bool WasCurrentChallengeFinishedForFirstTime() const;
    static int32_t GetChallengeCount() { return CHALLENGE_COUNT; }
    bool IsInitialized() const { return !challenges.empty(); }
    void SetChallengesData(std::vector<std::shared_ptr<const ChallengeData>> data);
    std::string GetChallengeDescription(int32_t index) const;
    void OnChallengeFinished() { Save(); }
    void OnChallengeVideoWatched() { Save(); }

    void Awake() override;

  private:
    void RegisterListeners() override;
    void Serialize(SaveArchive& archive) override;
    // Version 0 records predate the unlock flags and are not read.
    int32_t OldestReadableVersion() const override { return 1; }
    bool IsReadyToSave() const override { return IsInitialized(); }
    void OnEnd();
    void ClearFlags(int32_t from);

    std::vector<std::unique_ptr<ChallengeWinLevel>> challenges;
    Challenge* activeChallenge = nullptr;
    bool hasPlayedAnyChallenge = false;
    bool wasChallengeFinishedBeforeStart = false;
    std::vector<std::shared_ptr<const ChallengeData>> challengesData;
};
