/*
 * Runs an endless relative rotation tween while enabled; disabling kills it and restores the
 * remembered angle.
 */
#include "framework/core/ui/rotating_ui_element.h"

#include "engine/assets/reflection.h"
#include "engine/core/node.h"
#include "engine/tween/tweens.h"

using namespace Engine;

void RotatingUiElement::OnEnable() {
    // Read at the first enable only, so every stop returns to the same angle.
    if (initialAngle == -1) initialAngle = node()->localEulerAngles().z;
    rotationTweener.Kill();
    // Relative and linear, so each loop carries on from the last without a change of speed.
    rotationTweener = Tweens::LocalRotate(node(), {0, 0, clockWise ? -360.0f : 360.0f}, period)
                          .SetRelative()
                          .SetEase(Ease::Linear)
                          .SetLoops(-1)
                          .SetRealTime();
}

void RotatingUiElement::OnDisable() {
    rotationTweener.Kill();
    // Also zeroes the x and y angles.
    node()->SetLocalEulerAngles({0, 0, initialAngle});
}

void RegisterRotatingUiElementTypes() {
    Reflect::Component<RotatingUiElement>("RotatingUiElement")
        .Field("period", &RotatingUiElement::period)
        .Field("clockWise", &RotatingUiElement::clockWise);
}
