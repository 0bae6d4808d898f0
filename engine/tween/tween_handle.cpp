/*
 * Forwards handle calls to the current world's tween manager. The id is looked up again on every
 * call, so a handle holds no slot pointer that could outlive its tween. Simple settings are
 * written straight into the slot, while killing, restarting and sequence building go through the
 * manager, which must keep its lists and pools in step. When the lookup finds nothing the call
 * does nothing, and the chaining setters still return the handle.
 */
#include "engine/tween/tween_handle.h"

#include <cmath>

#include "engine/tween/tween_manager.h"

namespace Engine {

namespace {
// Generation 0 marks a handle that names nothing. It is answered here because CurrentOrNull would
// create a manager for a world that has none yet.
TweenManager* Manager(TweenId id) {
    return id.generation != 0 ? TweenManager::CurrentOrNull() : nullptr;
}
}  // namespace

PlayableSlot* PlayableHandle::slot() const {
    TweenManager* m = Manager(id_);
    return m ? m->Get(id_, sequence_) : nullptr;
}

bool PlayableHandle::IsPlaying() const {
    const PlayableSlot* s = slot();
    return s && s->playing;
}

void PlayableHandle::Kill(bool complete) {
    if (TweenManager* m = Manager(id_)) m->Kill(id_, sequence_, complete);
}

void PlayableHandle::Pause() {
    if (auto* s = slot()) s->playing = false;
}

void PlayableHandle::Play() {
    if (auto* s = slot()) s->playing = true;
}

void PlayableHandle::Restart() {
    if (TweenManager* m = Manager(id_)) m->Restart(id_, sequence_);
}

float PlayableHandle::Duration(bool includeLoops) const {
    const PlayableSlot* s = slot();
    if (!s) return 0;
    if (!includeLoops) return s->duration;
    // Endless playables store loops as -1, so the product below would come out negative.
    if (s->endless()) return INFINITY;
    // Delay 0.5, duration 2 and 3 loops give 6.5. The delay counts once, before the first loop.
    return s->delay + s->duration * static_cast<float>(s->loops);
}

int PlayableHandle::CompletedLoops() const {
    const PlayableSlot* s = slot();
    return s ? s->loop : 0;
}

TweenSlot* Tween::tween() const {
    TweenManager* m = Manager(id_);
    return m ? m->GetTween(id_) : nullptr;
}

Tween& Tween::SetEase(Ease ease) {
    if (TweenSlot* t = tween()) {
        t->ease = ease;
        // The last SetEase wins: an earlier curve stays in the slot but is ignored.
        t->useCurve = false;
    }
    return *this;
}

Tween& Tween::SetEase(const AnimationCurve& curve) {
    if (TweenSlot* t = tween()) {
        t->curve = curve;
        t->useCurve = true;
    }
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    if (TweenSlot* t = tween()) t->relative = relative;
    return *this;
}

Sequence& Sequence::Append(const Tween& tween) {
    if (TweenManager* m = Manager(id_))
        m->AddTween(id_, tween.id(), TweenManager::Placement::Append);
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    if (TweenManager* m = Manager(id_)) m->AddTween(id_, tween.id(), TweenManager::Placement::Join);
    return *this;
}

Sequence& Sequence::Insert(float at, const Tween& tween) {
    if (TweenManager* m = Manager(id_))
        m->AddTween(id_, tween.id(), TweenManager::Placement::Insert, at);
    return *this;
}

Sequence& Sequence::Prepend(const Tween& tween) {
    if (TweenManager* m = Manager(id_))
        m->AddTween(id_, tween.id(), TweenManager::Placement::Prepend);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (TweenManager* m = Manager(id_)) m->AddInterval(id_, seconds, false);
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (TweenManager* m = Manager(id_)) m->AddInterval(id_, seconds, true);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    // The callback lands at the current end and has no length, so two appended in a row share one
    // time and run in the order added.
    if (TweenManager* m = Manager(id_))
        if (SequenceSlot* s = m->GetSequence(id_))
            m->AddCallback(id_, s->duration, std::move(callback));
    return *this;
}

Sequence& Sequence::InsertCallback(float at, std::function<void()> callback) {
    if (TweenManager* m = Manager(id_)) m->AddCallback(id_, at, std::move(callback));
    return *this;
}

}  // namespace Engine
