/*
 * Shows and hides the editor's controls by game phase: Init brings out the race, reset and part
 * buttons, and FinishEditing hides them and pops in the restart button. RaceButton sends
 * FinishEditing itself, so its press is what switches the others over. A press on ResetButton and
 * the SwipeMenu's Init both call ModelHandler::ResetDNA.
 */
#include "game/editor/editor_buttons.h"

#include "engine/assets/reflection.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui.h"
#include "framework/core/events/event_manager.h"
#include "framework/core/events/events.h"
#include "framework/core/startup/scene_transition_manager.h"
#include "game/editor/model_handler.h"
#include "game/state/game_manager.h"

using namespace Engine;

namespace {

// Editor buttons show on Init and hide when the race begins.
template <class F>
void OnPhases(Component* owner, F onInit, std::function<void()> onFinishEditing) {
    EventManager::AddListener<Events::Core::Init>(owner, std::move(onInit));
    EventManager::AddListener<Events::Game::FinishEditing>(owner, std::move(onFinishEditing));
}
}  // namespace

void RaceButton::Awake() {
    if (auto* button = GetComponent<Button>())
        button->onClick.AddListener([this] { OnButtonPressed(); }, this);
}

void RaceButton::OnEnable() {
    if (registered_) return;
    registered_ = true;
    // Hiding is done with a zero scale, which leaves the node active.
    OnPhases(
        this, [this] { node()->SetLocalScale(Vector3(1)); },
        [this] { node()->SetLocalScale(Vector3(0)); });
}

void RaceButton::OnButtonPressed() {
    // The action runs as the transition's callback; with no transition manager it runs at once, so
    // the press still takes effect.
    if (auto* transitions = SceneTransitionManager::instance.Get()) {
        transitions->CustomTransition([this] { ButtonAction(); });
    } else {
        ButtonAction();
    }
}

void RaceButton::ButtonAction() {
    // A part toggled just before the press must not land its model after the race began.
    if (auto* handler = ModelHandler::instance.Get()) handler->FinishPendingSwaps();
    EventManager::Call<Events::Game::FinishEditing>();
    // The state is read after FinishEditing has been sent, and Start follows only when the game is
    // ready; without a GameManager it is not sent.
    if (GameManager::instance && GameManager::instance->state == GameManager::State::READY_TO_PLAY)
        EventManager::Call<Events::Progression::Start>();
}

void ResetButton::Awake() {
    if (auto* button = GetComponent<Button>())
        button->onClick.AddListener([this] { TaskOnClick(); }, this);
}

void ResetButton::OnEnable() {
    if (registered_) return;
    registered_ = true;
    OnPhases(
        this, [this] { node()->SetLocalScale(Vector3(1)); },
        [this] { node()->SetLocalScale(Vector3(0)); });
}

void ResetButton::TaskOnClick() {
    if (auto* handler = ModelHandler::instance.Get()) handler->ResetDNA();
}

void RestartButton::OnEnable() {
    // The phases are the reverse of RaceButton's: hidden on Init, popped in at FinishEditing.
    if (registered_) return;
    registered_ = true;
    OnPhases(
        this, [this] { node()->SetLocalScale(Vector3(0)); }, [this] { PopIn(); });
    // The result menus cover the race: this canvas draws under them, and a button of the race
    // must not show through their shade. A revive brings the race, and the button, back.
    auto hide = [this] {
        // A pop-in still running would go on scaling the button up after it was set to zero.
        Tweens::Kill(node());
        node()->SetLocalScale(Vector3(0));
    };
    EventManager::AddListener<Events::Progression::Win>(this, hide);
    EventManager::AddListener<Events::Progression::Fail>(this, hide);
    EventManager::AddListener<Events::Progression::Revive>(this, [this] { PopIn(); });
}

void RestartButton::PopIn() {
    // Grows from the present scale, and OutBack overshoots 1 a little before settling there.
    Tweens::Scale(node(), 1.0f, 0.3f).SetEase(Ease::OutBack);
}

void SwipeMenu::OnEnable() {
    if (registered_) return;
    registered_ = true;
    OnPhases(
        this,
        [this] {
            SetEditorShown(true);
            if (auto* handler = ModelHandler::instance.Get()) handler->ResetDNA();
        },
        [this] { SetEditorShown(false); });
}

void SwipeMenu::SetEditorShown(bool shown) {
    // The image to switch sits two levels up; with a shorter chain of parents only the children
    // are switched.
    Node* parent = node()->parent();
    Node* grandparent = parent ? parent->parent() : nullptr;
    if (grandparent)
        if (auto* image = grandparent->GetComponent<Image>()) image->SetEnabled(shown);
    // The children are switched rather than this node, which stays active itself.
    for (auto& child : node()->children()) child->SetActive(shown);
}

void RegisterEditorButtonsTypes() {
    Reflect::Component<RaceButton>("RaceButton");
    Reflect::Component<ResetButton>("ResetButton");
    Reflect::Component<RestartButton>("RestartButton");
    Reflect::Component<SwipeMenu>("SwipeMenu");
}
