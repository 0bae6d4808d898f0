/*
 * Opens a box and sends its pieces out one after another, then brings them back. Awake collects
 * the lid and the pieces, each Init records their resting poses, and both movements work from
 * those records. MoveContents first snaps everything to rest, while ResetContentsTween glides the
 * pieces home from wherever they are. Each stops the running routine before starting its own, so
 * the two do not pull on the same pieces in turn.
 */
#include "game/editor/full_box.h"

#include "engine/assets/reflection.h"
#include "engine/tween/tween.h"
#include "framework/core/events/event_manager.h"
#include "framework/core/events/events.h"

using namespace Engine;

namespace {
constexpr float kPieceTime = 0.25f;
const Vector3 kLidOpenEuler{0, 0, -80};
const Vector3 kLidLift{0.7f, 0.6f, 0};
const Vector3 kLidOpenRest{0.7f, 0.02f, 0};
// The lid turns to `euler` while it lifts and settles at `settle`.
void SwingLid(Node* lid, const Vector3& euler, const Vector3& settle) {
    if (!lid) return;
    // The turn takes 0.2 seconds, as long as the 0.05 lift and the 0.15 settling together.
    Tweens::LocalRotate(lid, euler, 0.2f);
    // `SetTarget` ties the sequence to the lid, so killing the lid's tweens in ResetContents ends
    // it too.
    Tweens::NewSequence()
        .Append(Tweens::LocalMove(lid, kLidLift, 0.05f).SetEase(Ease::OutSine))
        .Append(Tweens::LocalMove(lid, settle, 0.15f).SetEase(Ease::InSine))
        .SetTarget(lid);
}
}  // namespace

// Child order matters: the first child is the lid, the second holds the pieces. Pieces added after
// this are not animated.
void FullBox::Awake() {
    if (node()->childCount() > 0) lid = node()->GetChild(0);
    if (node()->childCount() > 1) {
        contents = node()->GetChild(1);
        for (auto& c : contents->children()) contentsChildren.emplace_back(c.get());
    }
}

void FullBox::OnEnable() {
    if (registered_) return;
    registered_ = true;
    EventManager::AddListener<Events::Core::Init>(this, [this] { RecordRestPose(); });
}

void FullBox::RecordRestPose() {
    contentsInitialPos.clear();
    contentsInitialRot.clear();
    contentsInitialScale.clear();
    // A lost piece still gets an entry, so the three lists keep the same indexes as
    // `contentsChildren`.
    for (auto& piece : contentsChildren) {
        Node* p = piece.Get();
        contentsInitialPos.push_back(p ? p->localPosition() : Vector3(0));
        // These are world angles, and ResetContents writes them back as such; position and scale
        // are local.
        contentsInitialRot.push_back(p ? p->eulerAngles() : Vector3(0));
        contentsInitialScale.push_back(p ? p->localScale() : Vector3(1));
    }
    if (Node* l = lid.Get()) {
        lidInitialPos = l->localPosition();
        lidInitialRot = l->localEulerAngles();
    }
}

void FullBox::ResetContents() {
    // Before the first Init the lists are empty, and no piece is moved.
    for (size_t i = 0; i < contentsChildren.size() && i < contentsInitialPos.size(); ++i) {
        Node* p = contentsChildren[i].Get();
        if (!p) continue;
        Tweens::Kill(p);
        p->SetLocalPosition(contentsInitialPos[i]);
        p->SetEulerAngles(contentsInitialRot[i]);
        p->SetLocalScale(contentsInitialScale[i]);
    }
    if (Node* l = lid.Get()) {
        Tweens::Kill(l);
        l->SetLocalPosition(lidInitialPos);
        l->SetLocalEulerAngles(lidInitialRot);
    }
}

void FullBox::MoveContents() {
    ResetContents();
    StopAllRoutines();
    StartRoutine(MoveContentsRoutine());
}

void FullBox::ResetContentsTween() {
    StopAllRoutines();
    StartRoutine(ResetContentsRoutine());
}

Routine FullBox::MoveContentsRoutine() {
    SwingLid(lid.Get(), kLidOpenEuler, kLidOpenRest);
    for (auto& piece : contentsChildren) {
        if (Node* p = piece.Get()) {
            // Each axis has its own easing, so a piece flies in a curve rather than a straight
            // line. The goal is a world position, unlike the local ones used on the way back.
            Tweens::MoveX(p, CONTENTS_FINAL_POS.x, kPieceTime).SetEase(Ease::InCirc);
            Tweens::MoveY(p, CONTENTS_FINAL_POS.y, kPieceTime).SetEase(Ease::Linear);
            Tweens::MoveZ(p, CONTENTS_FINAL_POS.z, kPieceTime).SetEase(Ease::InSine);
        }
        // Outside the check, so a lost piece still takes its turn in the rhythm.
        co_await Seconds(DELTA_MOVE_TIME);
    }
}

Routine FullBox::ResetContentsRoutine() {
    for (size_t i = 0; i < contentsChildren.size() && i < contentsInitialPos.size(); ++i) {
        if (Node* p = contentsChildren[i].Get()) {
            const Vector3 rest = contentsInitialPos[i];
            // The Out easings mirror the In easings of the flight out.
            Tweens::LocalMoveX(p, rest.x, kPieceTime).SetEase(Ease::OutCirc);
            Tweens::LocalMoveY(p, rest.y, kPieceTime).SetEase(Ease::Linear);
            Tweens::LocalMoveZ(p, rest.z, kPieceTime).SetEase(Ease::OutSine);
        }
        co_await Seconds(DELTA_MOVE_TIME);
    }
    // The lid comes last, once the pieces have been sent home.
    SwingLid(lid.Get(), lidInitialRot, lidInitialPos);
}

void RegisterFullBoxTypes() {
    Reflect::Component<FullBox>("FullBox");
}
