/*
 * Owns the series of challenges, saves their flags and runs at most one at a time. StartChallenge
 * picks one and calls Restart; the challenge then follows its own Win and Fail listeners, and
 * OnEnd lets go of it once its try is over. `activeChallenge` is a plain pointer into
 * `challenges`, which is filled only once, so it stays valid between those steps.
 */
#include "framework/progression/challenges_manager.h"

#include "engine/assets/reflection.h"
#include "engine/core/log.h"
#include "framework/core/events/core_events.h"
#include "framework/core/events/event_manager.h"
#include "framework/core/events/message_manager.h"
#include "framework/core/events/progression_events.h"
#include "framework/core/singleton/singleton.h"

void ChallengesManager::Awake() {
    Singleton::SetInstance(this, instance);
}

void ChallengesManager::RegisterListeners() {
    EventManager::AddListener<Events::Core::End>(this, [this] { OnEnd(); });
}

void ChallengesManager::BuildChallenges() {
    // Built once: the challenges' listeners belong to this component and hold on to them.
    if (!IsInitialized())
        for (int32_t i = 0; i < CHALLENGE_COUNT; ++i)
            challenges.push_back(std::make_unique<ChallengeWinLevel>(this));
}

void ChallengesManager::Init() {
    // Building comes before loading because Serialize does nothing while there are no challenges
    // to fill.
    BuildChallenges();
    Load();
    MessageManager::Listen("IsChallengeLevel", [this] { return IsAnyChallengeActive(); });
}

void ChallengesManager::ClearFlags(int32_t from) {
    for (int32_t i = from; i < CHALLENGE_COUNT; ++i) {
        challenges[static_cast<size_t>(i)]->SetFinished(false);
        challenges[static_cast<size_t>(i)]->SetSpecialUnlockConditionComplete(false);
    }
}

// One routine serves both directions: each local starts with the current value, which is written
// out when saving and replaced when loading, then set back on the challenge.
void ChallengesManager::Serialize(SaveArchive& archive) {
    if (!IsInitialized()) return;
    // Written as the full series; an older, shorter series leaves the rest unfinished.
    int32_t count = CHALLENGE_COUNT;
    archive.Int("challenge count", count,
                {.fallback = 0, .initial = CHALLENGE_COUNT, .min = 0, .max = CHALLENGE_COUNT});
    if (archive.IsReading() && !archive.Whole()) {
        // Nothing after a bad count is where it should be.
        ClearFlags(0);
        hasPlayedAnyChallenge = false;
        return;
    }
    for (int32_t i = 0; i < count; ++i) {
        ChallengeWinLevel& challenge = *challenges[static_cast<size_t>(i)];
        bool finished = challenge.IsFinishedOnce();
        bool unlocked = challenge.IsSpecialUnlockConditionComplete();
        archive.Bool("finished", finished);
        archive.Bool("unlocked", unlocked);
        challenge.SetFinished(finished);
        challenge.SetSpecialUnlockConditionComplete(unlocked);
    }
    // With a saved count of 10, the loop fills indexes 0 to 9 and this clears index 10 onward, so
    // no flags from before the load remain.
    ClearFlags(count);
    archive.Bool("hasPlayedAnyChallenge", hasPlayedAnyChallenge);
}

void ChallengesManager::StartChallenge(int32_t index) {
    Challenge* chosen = GetChallenge(index);
    if (!chosen) {
        Engine::Log::Error("ChallengesManager: there is no challenge with index {}", index);
        return;
    }
    // Deactivating all of them, the chosen one included, matters when the active challenge is
    // started again: SetActive(true) reopens a try only on an inactive challenge.
    for (auto& challenge : challenges) {
        challenge->SetActive(false);
        challenge->SetTryOver();
    }
    chosen->SetActive(true);
    chosen->SetProgress(0);
    activeChallenge = chosen;
    if (!hasPlayedAnyChallenge) {
        hasPlayedAnyChallenge = true;
        Save();
    }
    // Taken before the restart, so that a win in this try can be told from an earlier one.
    wasChallengeFinishedBeforeStart = chosen->IsFinishedOnce();
    // The game's GameManager turns Restart into the in-place restart of the game scene.
    EventManager::Call<Events::Progression::Restart>();
}

void ChallengesManager::OnEnd() {
    // An End during a running try keeps the challenge active.
    if (!activeChallenge || !activeChallenge->IsTryOver()) return;
    activeChallenge = nullptr;
    for (auto& challenge : challenges) {
        challenge->SetActive(false);
        challenge->SetTryOver();
    }
}

Challenge* ChallengesManager::GetChallenge(int32_t index) const {
    // Indexes count from 0 here, while GetActiveChallengeNumber counts from 1: index 4 is number
    // 5.
    if (index < 0 || index >= static_cast<int32_t>(challenges.size())) return nullptr;
    return challenges[static_cast<size_t>(index)].get();
}

int32_t ChallengesManager::GetActiveChallengeNumber() const {
    // With no active challenge the pointer is null and matches no entry, so the result is 0.
    for (size_t i = 0; i < challenges.size(); ++i)
        if (challenges[i].get() == activeChallenge) return static_cast<int32_t>(i) + 1;
    return 0;
}

void ChallengesManager::SetTryOver() {
    if (activeChallenge) activeChallenge->SetTryOver();
}

bool ChallengesManager::WasCurrentChallengeFinishedForFirstTime() const {
    // Must be asked before OnEnd clears the active challenge; after that the answer is false.
    return activeChallenge && activeChallenge->IsFinishedOnce() && !wasChallengeFinishedBeforeStart;
}

void ChallengesManager::SetChallengesData(std::vector<std::shared_ptr<const ChallengeData>> data) {
    // A wrong size is logged but the data is still kept; GetChallengeDescription checks against
    // the actual size and tolerates null entries.
    if (data.size() != static_cast<size_t>(CHALLENGE_COUNT))
        Engine::Log::Error("Challenge data must have 15 elements");
    challengesData = std::move(data);
}

std::string ChallengesManager::GetChallengeDescription(int32_t index) const {
    // This game supplies no descriptions; the box then shows no text.
    if (index < 0 || index >= static_cast<int32_t>(challengesData.size()) ||
        !challengesData[static_cast<size_t>(index)])
        return {};
    return challengesData[static_cast<size_t>(index)]->GetDescription();
}

void RegisterChallengesManagerTypes() {
    Engine::Reflect::Component<ChallengesManager>("ChallengesManager");
}
