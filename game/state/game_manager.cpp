/*
 * Turns events into the play state, and taps into events. A level goes from loading on PreInit to
 * ready on Init and playing on Start, then to won or failed; a revive takes it back to playing. On
 * a tap Update doesn't set the state itself but raises Start, whose listener here sets it, so
 * other listeners learn of the start in the same way.
 */
#include "game/state/game_manager.h"

#include "engine/assets/reflection.h"
#include "framework/core/events/event_manager.h"
#include "framework/core/events/events.h"
#include "framework/core/events/message_manager.h"
#include "framework/core/haptics/vibration_manager.h"
#include "framework/core/singleton/singleton.h"
#include "framework/core/sound/audio_manager.h"
#include "framework/core/sound/sfx_manager.h"
#include "framework/core/startup/scene_transition_manager.h"
#include "game/ui/ui_manager.h"

using namespace Engine;

void GameManager::Awake() {
    Singleton::SetInstance(this, instance);
}

void GameManager::OnEnable() {
    if (registered_) return;
    registered_ = true;
    RegisterListeners();
}

void GameManager::RegisterListeners() {
    using namespace Events;
    MessageManager::Listen("IsPlaying", [this] { return state == State::PLAYING; });
    EventManager::AddListener<Core::PreInit>(this, [this] { state = State::LOADING; });
    EventManager::AddListener<Core::Init>(this, [this] { OnInit(); });
    EventManager::AddListener<Progression::Start>(this, [this] { state = State::PLAYING; });
    EventManager::AddListener<Progression::Win>(this, [this] { OnWin(); });
    EventManager::AddListener<Progression::Fail>(this, [this] {
        state = State::FAILED;
        VibrationManager::Fail();
    });
    EventManager::AddListener<Progression::Revive>(this, [this] { state = State::PLAYING; });
    EventManager::AddListener<Progression::Restart>(this, [] {
        if (auto* transitions = SceneTransitionManager::instance.Get())
            transitions->RestartGameScene();
    });
    EventManager::AddListener<Progression::SkipLevel>(this, [this] { OnSkipLevel(); });
    // The level phase runs beside the play state; the tap check in Update looks at the play state
    // alone.
    EventManager::AddListener<Game::FinishEditing>(this, [this] { gameState = GameState::RACE; });
}

void GameManager::OnInit() {
    state = State::READY_TO_PLAY;
    gameState = GameState::EDITOR;
    StopAllRoutines();
    // A level begins at normal speed, whatever time scale the last one ended with.
    Time::SetTimeScale(1.0f);
}

void GameManager::OnWin() {
    state = State::WON;
    if (SfxManager* sfx = AudioManager::Sfx()) {
        sfx->Play("win");
        sfx->Play("confetti-burst");
    }
    VibrationManager::Win();
}

void GameManager::OnSkipLevel() {
    // Skipping goes through the win event, so OnWin and the other win listeners run as for a real
    // win.
    EventManager::Call(Events::Progression::Win(0, false, 0));
}

void GameManager::Update() {
    // Without the game's UI manager (a bare race) only a tap on a UI control is kept from starting.
    UiManager* ui = UiManager::instance.Get();
    if (state == State::READY_TO_PLAY && Input::GetMouseButtonDown(0) &&
        (ui ? ui->CanStartGame() : UiManagerBase::CanStartGame()))
        EventManager::Call<Events::Progression::Start>();
    // A screen that takes the key ends it here; otherwise, or without a UI manager, the app goes
    // to the background.
    if (Input::GetKeyDown(KeyCode::Escape) && !(ui && ui->HandleBackButtonPress()))
        World::Current().SendToBackground();
}

void RegisterGameManagerTypes() {
    Reflect::Component<GameManager>("GameManager");
}
