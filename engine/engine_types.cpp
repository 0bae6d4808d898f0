/*
 * Runs the registration functions of the physics, audio, render, UI and video types, each declared
 * here by hand instead of through a header. A new one therefore needs both a declaration and a
 * call below; a declaration alone registers nothing.
 */
#include "engine/engine_types.h"

namespace Engine {

// Defined next to the types they register.
void RegisterAudioAssetsTypes();
void RegisterBoxColliderTypes();
void RegisterColliderTypes();
void RegisterRigidbodyTypes();
void RegisterSphereColliderTypes();
void RegisterRenderAssetsTypes();
void RegisterButtonTypes();
void RegisterCanvasTypes();
void RegisterCanvasGroupTypes();
void RegisterCanvasScalerTypes();
void RegisterGraphicTypes();
void RegisterImageTypes();
void RegisterRawImageTypes();
void RegisterRectMask2dTypes();
void RegisterRectTransformTypes();
void RegisterScrollRectTypes();
void RegisterSelectableTypes();
void RegisterTextTypes();
void RegisterUiAssetsTypes();
void RegisterVideoPlayerTypes();

// The calls sit in the initializer of a function-local static, which C++ runs once even if several
// threads arrive together.
void RegisterEngineTypes() {
    // Registering again would replace entries that loaded templates point at.
    static const bool registered = [] {
        RegisterAudioAssetsTypes();
        // The list is not base-first: BoxCollider names Collider as its base and is registered
        // before it.
        RegisterBoxColliderTypes();
        RegisterColliderTypes();
        RegisterRigidbodyTypes();
        RegisterSphereColliderTypes();
        RegisterRenderAssetsTypes();
        RegisterButtonTypes();
        RegisterCanvasTypes();
        RegisterCanvasGroupTypes();
        RegisterCanvasScalerTypes();
        RegisterGraphicTypes();
        RegisterImageTypes();
        RegisterRawImageTypes();
        RegisterRectMask2dTypes();
        RegisterRectTransformTypes();
        RegisterScrollRectTypes();
        RegisterSelectableTypes();
        RegisterTextTypes();
        RegisterUiAssetsTypes();
        RegisterVideoPlayerTypes();
        return true;
    }();
    (void)registered;
}

}  // namespace Engine
