/*
 * Moves the camera between its scene pose and a race pose as game events arrive. The first
 * enabling records the starting poses, field of view and far plane; Init puts the poses and field
 * of view back, and FinishEditing sets the race view by the vehicle's height. Following is left to
 * the MoveWithTag on the parent node, which FollowPlayer starts and Init stops.
 */
#include "game/camera/camera_controller.h"

#include "engine/assets/reflection.h"
#include "engine/render/render.h"
#include "engine/tween/tween.h"
#include "framework/core/events/event_manager.h"
#include "framework/core/events/events.h"
#include "game/camera/move_with_tag.h"
#include "game/vehicle/car_model.h"

using namespace Engine;

namespace {

Vector3 LerpVector(const Vector3& a, const Vector3& b, float t) {
    return a + (b - a) * t;
}
}  // namespace

void CameraController::Awake() {
    if (Node* parent = node()->parent()) followComponent = parent->GetComponent<MoveWithTag>();
}

void CameraController::OnEnable() {
    // The guard also protects the recorded values: a second pass during a race would store the
    // race pose as the initial one.
    if (registered_) return;
    registered_ = true;
    using namespace Events;
    EventManager::AddListener<Core::Init>(this, [this] { OnInit(); });
    EventManager::AddListener<Game::FinishEditing>(this, [this] { OnFinishEditing(); });
    EventManager::AddListener<Progression::Revive>(this, [this] { StopAllRoutines(); });
    EventManager::AddListener<UI::WorldOccluded>(this, [this] { SetFarClip(1.0f); });
    EventManager::AddListener<UI::WorldNoLongerOccluded>(
        this, [this] { SetFarClip(initialFarClipPlane); });

    if (auto* cam = GetComponent<Camera>()) initialFarClipPlane = cam->farClipPlane;
    if (auto* cam = Camera::main()) initialFieldOfView = cam->fieldOfView;
    initialPosition = node()->localPosition();
    initialAngles = node()->localEulerAngles();
    if (Node* parent = node()->parent()) {
        parentInitialPosition = parent->localPosition();
        parentInitialAngles = parent->localEulerAngles();
    }
}

void CameraController::SetFarClip(float distance) {
    if (auto* cam = GetComponent<Camera>()) cam->farClipPlane = distance;
}

void CameraController::OnInit() {
    // Follow, tweens and routines are stopped before the poses are written; one left running could
    // move the camera off them again.
    if (auto* follow = followComponent.Get()) follow->StopFollowing();
    Tweens::Kill(node());
    StopAllRoutines();
    node()->SetLocalPosition(initialPosition);
    node()->SetLocalEulerAngles(initialAngles);
    if (Node* parent = node()->parent()) {
        parent->SetLocalPosition(parentInitialPosition);
        parent->SetLocalEulerAngles(parentInitialAngles);
    }
    if (auto* cam = Camera::main()) cam->fieldOfView = initialFieldOfView;
}

void CameraController::OnFinishEditing() {
    int height = 1;
    if (Node* player = World::Current().FindWithTag("Player"))
        if (auto* model = player->GetComponentInChildren<CarModel>()) height = model->Height();
    // Heights 1 to 9 map onto 0 to 1: height 5 gives t = 0.5, so the parent goes to (4, 12.5, -4)
    // and the camera to a local height of 31. Greater heights stay at t = 1; a missing player or
    // model counts as height 1.
    const float t = Mathf::Clamp01((static_cast<float>(height) - 1.0f) * 0.125f);
    if (Node* parent = node()->parent()) {
        parent->SetLocalPosition(
            LerpVector(MIN_RACE_PARENT_LOCAL_POS, MAX_RACE_PARENT_LOCAL_POS, t));
        parent->SetLocalEulerAngles(RACE_PARENT_LOCAL_ROT);
    }
    node()->SetLocalPosition(LerpVector(MIN_RACE_LOCAL_POS, MAX_RACE_LOCAL_POS, t));
    node()->SetLocalEulerAngles(RACE_LOCAL_ROT);
    if (auto* cam = Camera::main()) cam->fieldOfView = RACE_FOV;
}

void CameraController::FollowPlayer() {
    // `false` keeps the offset from the player as it is at this call, so the race pose has to be
    // set before.
    if (auto* follow = followComponent.Get()) follow->StartFollowing(false);
}

void RegisterCameraControllerTypes() {
    Reflect::Component<CameraController>("CameraController");
}
