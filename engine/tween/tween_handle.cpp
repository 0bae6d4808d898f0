#include "engine/tween/tween_handle.h"

#include <cmath>

#include "engine/tween/tween_manager.h"

namespace Engine {

PlayableSlot* PlayableHandle::slot() const {
    if (id_.generation == 0) return nullptr;
    return TweenManager::Current().Get(id_, sequence_);
}

bool PlayableHandle::IsPlaying() const {
    const PlayableSlot* s = slot();
    return s && s->playing;
}

void PlayableHandle::Kill(bool complete) {
    if (id_.generation != 0) TweenManager::Current().Kill(id_, sequence_, complete);
}

void PlayableHandle::Pause() {
    if (auto* s = slot()) s->playing = false;
}

void PlayableHandle::Play() {
    if (auto* s = slot()) s->playing = true;
}

void PlayableHandle::Restart() {
    if (id_.generation != 0) TweenManager::Current().Restart(id_, sequence_);
}

float PlayableHandle::Duration(bool includeLoops) const {
    const PlayableSlot* s = slot();
    if (!s) return 0;
    if (!includeLoops) return s->duration;
    if (s->endless()) return INFINITY;
    return s->delay + s->duration * static_cast<float>(s->loops);
}

int PlayableHandle::CompletedLoops() const {
    const PlayableSlot* s = slot();
    return s ? s->loop : 0;
}

TweenSlot* Tween::tween() const {
    if (id_.generation == 0) return nullptr;
    return TweenManager::Current().GetTween(id_);
}

Tween& Tween::SetEase(Ease ease) {
    if (TweenSlot* t = tween()) {
        t->ease = ease;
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
    TweenManager::Current().AddTween(id_, tween.id(), TweenManager::Placement::Append);
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    TweenManager::Current().AddTween(id_, tween.id(), TweenManager::Placement::Join);
    return *this;
}

Sequence& Sequence::Insert(float at, const Tween& tween) {
    TweenManager::Current().AddTween(id_, tween.id(), TweenManager::Placement::Insert, at);
    return *this;
}

Sequence& Sequence::Prepend(const Tween& tween) {
    TweenManager::Current().AddTween(id_, tween.id(), TweenManager::Placement::Prepend);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    TweenManager::Current().AddInterval(id_, seconds, false);
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    TweenManager::Current().AddInterval(id_, seconds, true);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    TweenManager& m = TweenManager::Current();
    if (SequenceSlot* s = m.GetSequence(id_)) m.AddCallback(id_, s->duration, std::move(callback));
    return *this;
}

Sequence& Sequence::InsertCallback(float at, std::function<void()> callback) {
    TweenManager::Current().AddCallback(id_, at, std::move(callback));
    return *this;
}

}  // namespace Engine
