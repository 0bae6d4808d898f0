#pragma once
// The tweening module's public face: eases, animation curves, tweens of node transforms and
// of any getter/setter pair, sequences, and stopping them by target.
//
//   Tweens::Scale(node, 1.0f, 0.3f).SetEase(Ease::OutBack).SetRealTime().OnComplete([] {...});
//   Sequence s = Tweens::NewSequence();
//   s.AppendInterval(1).Append(Tweens::Scale(node, 1.1f, 0.175f)).SetLoops(-1);
//   Tweens::Kill(node);
#include "engine/tween/animation_curve.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_handle.h"
#include "engine/tween/tween_manager.h"
#include "engine/tween/tweens.h"
