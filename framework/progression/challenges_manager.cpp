#include "framework/progression/challenges_manager.h"

#include "engine/assets/reflection.h"
#include "engine/core/log.h"
#include "framework/core/events/core_events.h"
#include "framework/core/events/data_storage_events.h"
#include "framework/core/events/event_manager.h"
#include "framework/core/events/message_manager.h"
#include "framework/core/events/progression_events.h"
#include "framework/core/save/game_save.h"
#include "framework/core/singleton/singleton.h"
#include "framework/core/startup/resource_manager.h"

void ChallengesManager::Awake() {
    Singleton::SetInstance(this, instance);
}

void ChallengesManager::Start() {
    EventManager::AddListener<Events::Core::End>(this, [this] { OnEnd(); });
    EventManager::AddListener<Events::DataStorage::CloudSaveLoaded>(this, [this] {
        if (IsInitialized()) Load();
    });
    if (!ResourceManager::instance) {
        Engine::Log::Error("ChallengesManager: no ResourceManager to run its start-up work");
        return;
    }
    ResourceManager::instance->AddToLoadingQueue(
        [self = Engine::Ref<ChallengesManager>(this)] {
            if (self) self->Init();
        },
        "ChallengesManager");
}

void ChallengesManager::Init() {
    // Built once: the challenges' listeners belong to this component and hold on to them.
    if (!IsInitialized())
        for (int32_t i = 0; i < CHALLENGE_COUNT; ++i)
            challenges.push_back(std::make_unique<ChallengeWinLevel>(this));
    Load();
    MessageManager::Listen("IsChallengeLevel", [this] { return IsAnyChallengeActive(); });
}

void ChallengesManager::ClearFlags(int32_t from) {
    for (int32_t i = from; i < CHALLENGE_COUNT; ++i) {
        challenges[static_cast<size_t>(i)]->SetFinished(false);
        challenges[static_cast<size_t>(i)]->SetSpecialUnlockConditionComplete(false);
    }
}

void ChallengesManager::Load() {
    GameSave save(GameSave::Type::READ, -1);
    if (GameSave::Exists(SAVE_FILE_NAME)) save.Load(SAVE_FILE_NAME);
    if (!GameSave::Exists(SAVE_FILE_NAME) || save.GetVersion() == 0) {
        hasPlayedAnyChallenge = false;
        for (auto& challenge : challenges) challenge->SetFinished(false);
        Save();
        return;
    }
    int32_t count = save.ReadInt(0);
    const bool damaged = count < 0 || count > CHALLENGE_COUNT;
    if (damaged) {
        // What follows the pairs can no longer be trusted to be where it should be.
        Engine::Log::Error(
            "challenges.bin holds {} challenges, not 0 to {}; only the first {} are read", count,
            CHALLENGE_COUNT, CHALLENGE_COUNT);
        count = count < 0 ? 0 : CHALLENGE_COUNT;
    }
    for (int32_t i = 0; i < count; ++i) {
        challenges[static_cast<size_t>(i)]->SetFinished(save.ReadBool(false));
        challenges[static_cast<size_t>(i)]->SetSpecialUnlockConditionComplete(save.ReadBool(false));
    }
    ClearFlags(count);
    hasPlayedAnyChallenge = damaged ? false : save.ReadBool(false);
}

void ChallengesManager::Save() const {
    if (!IsInitialized()) return;
    GameSave save(GameSave::Type::WRITE, SAVE_FILE_VERSION);
    save.WriteInt(CHALLENGE_COUNT);
    for (const auto& challenge : challenges) {
        save.WriteBool(challenge->IsFinishedOnce());
        save.WriteBool(challenge->IsSpecialUnlockConditionComplete());
    }
    save.WriteBool(hasPlayedAnyChallenge);
    save.Save(SAVE_FILE_NAME);
}

void ChallengesManager::StartChallenge(int32_t index) {
    Challenge* chosen = GetChallenge(index);
    if (!chosen) {
        Engine::Log::Error("ChallengesManager: there is no challenge with index {}", index);
        return;
    }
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
    wasChallengeFinishedBeforeStart = chosen->IsFinishedOnce();
    // The game's GameManager turns Restart into the in-place restart of the game scene.
    EventManager::Call<Events::Progression::Restart>();
}

void ChallengesManager::OnEnd() {
    if (!activeChallenge || !activeChallenge->IsTryOver()) return;
    activeChallenge = nullptr;
    for (auto& challenge : challenges) {
        challenge->SetActive(false);
        challenge->SetTryOver();
    }
}

Challenge* ChallengesManager::GetChallenge(int32_t index) const {
    if (index < 0 || index >= static_cast<int32_t>(challenges.size())) return nullptr;
    return challenges[static_cast<size_t>(index)].get();
}

int32_t ChallengesManager::GetActiveChallengeNumber() const {
    for (size_t i = 0; i < challenges.size(); ++i)
        if (challenges[i].get() == activeChallenge) return static_cast<int32_t>(i) + 1;
    return 0;
}

void ChallengesManager::SetTryOver() {
    if (activeChallenge) activeChallenge->SetTryOver();
}

bool ChallengesManager::WasCurrentChallengeFinishedForFirstTime() const {
    return activeChallenge && activeChallenge->IsFinishedOnce() && !wasChallengeFinishedBeforeStart;
}

void ChallengesManager::SetChallengesData(std::vector<std::shared_ptr<const ChallengeData>> data) {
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
