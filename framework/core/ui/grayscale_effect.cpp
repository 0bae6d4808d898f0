/*
 * Holds a camera's grey blend up for as long as an effect component sits on its node, and adds or
 * removes that component on the cameras of the current world. The manager publishes itself as the
 * instance at start, and the key reaches Toggle through it.
 */
#include "framework/core/ui/grayscale_effect.h"

#include "engine/assets/reflection.h"
#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "framework/core/console/debug_shortcuts.h"
#include "framework/core/singleton/singleton.h"

using namespace Engine;

void GrayscaleEffect::Awake() {
    if (auto* camera = node()->GetComponent<Camera>()) camera->grayscaleBlend = BW_BLEND;
}

void GrayscaleEffect::OnDestroy() {
    if (auto* camera = node()->GetComponent<Camera>()) camera->grayscaleBlend = 0;
}

void GrayscaleEffectManager::Start() {
    Singleton::SetInstance(this, instance);
    // Bindings outlive worlds: bound once, the key reaches whichever manager is current.
    static const bool bound = [] {
        DInternal::DebugShortcuts::Add(KeyCode::C, "Toggle grayscale", [] {
            // Looked up at each press; a captured `this` would dangle once its manager was
            // destroyed.
            if (GrayscaleEffectManager* manager = instance.Get()) manager->Toggle();
        });
        return true;
    }();
    (void)bound;
}

void GrayscaleEffectManager::Toggle() {
    grayscale = !grayscale;
    // Cameras are searched for at each toggle, so one created while grey is on keeps its colours
    // until the view is switched off and on again.
    for (Camera* camera : World::Current().FindObjectsOfType<Camera>()) {
        auto* effect = camera->node()->GetComponent<GrayscaleEffect>();
        if (grayscale && !effect) camera->node()->AddComponent<GrayscaleEffect>();
        if (!grayscale && effect) World::Current().DestroyImmediate(effect);
    }
}

void RegisterGrayscaleEffectTypes() {
    Reflect::Component<GrayscaleEffect>("GrayscaleEffect");
    Reflect::Component<GrayscaleEffectManager>("GrayscaleEffectManager");
}
