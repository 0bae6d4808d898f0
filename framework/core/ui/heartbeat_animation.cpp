/*
 * Builds an endless scale sequence on enable and kills it on disable, so each enable starts a
 * fresh cycle with its pause.
 */
#include "framework/core/ui/heartbeat_animation.h"

#include "engine/assets/reflection.h"
#include "engine/core/node.h"
#include "engine/tween/tweens.h"

using namespace Engine;

void HeartbeatAnimation::OnEnable() {
    // The last run may have been stopped in mid-beat, so the scale is put back to 1 first.
    node()->SetLocalScale({1, 1, 1});
    heartbeatSequence.Kill();
    Node* n = node();
    // One cycle is 0.3 + 4 * 0.1 + 0.3 = 1 s; the end pauses of neighbouring loops join into 0.6 s
    // of rest.
    heartbeatSequence = Tweens::NewSequence()
                            .AppendInterval(PAUSE)
                            .Append(Tweens::Scale(n, BEAT_SCALE, BEAT).SetEase(Ease::OutQuad))
                            .Append(Tweens::Scale(n, 1.0f, BEAT).SetEase(Ease::InQuad))
                            .Append(Tweens::Scale(n, BEAT_SCALE, BEAT).SetEase(Ease::OutQuad))
                            .Append(Tweens::Scale(n, 1.0f, BEAT).SetEase(Ease::InQuad))
                            .AppendInterval(PAUSE)
                            .SetLoops(-1)
                            .SetRealTime()
                            .SetTarget(this);
}

void RegisterHeartbeatAnimationTypes() {
    Reflect::Component<HeartbeatAnimation>("HeartbeatAnimation");
}
