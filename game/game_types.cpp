/*
 * Calls the register function of each component type listed here, once per process. The functions
 * are declared by hand, so a new type needs both a declaration and a call inside
 * RegisterGameTypes; with the call missing, its type is not registered from here.
 */
#include "game/game_types.h"

// Defined next to the types they register.
void RegisterAnalyticsExtensionsTypes();
void RegisterCameraControllerTypes();
void RegisterMoveWithTagTypes();
void RegisterCollectibleSpotTypes();
void RegisterGemControllerTypes();
void RegisterKeyControllerTypes();
void RegisterEditorButtonsTypes();
void RegisterEditorCameraTypes();
void RegisterFullBoxTypes();
void RegisterModelHandlerTypes();
void RegisterRestartOnClickTypes();
void RegisterSelectionButtonTypes();
void RegisterTickTypes();
void RegisterFinishTypes();
void RegisterEnvironmentControllerTypes();
void RegisterLevelGeneratorTypes();
void RegisterLevelPoolTypes();
void RegisterScoreGroupTypes();
void RegisterRaceMomentsTypes();
void RegisterGameManagerTypes();
void RegisterUiManagerTypes();
void RegisterTapToStartTypes();
void RegisterCarModelTypes();
void RegisterChildTypes();
void RegisterGroundTexturesTypes();
void RegisterHelicopterArmTypes();
void RegisterRippleDeformerTypes();
void RegisterVehicleTypes();
void RegisterWheelsTypes();
void RegisterObstacleTypes();
void RegisterProjectileTypes();
void RegisterTankBarrelTypes();
void RegisterWallTypes();
void RegisterWallDestroyerTypes();

// The work sits in the initialiser of a static local, which C++ runs on the first call only; later
// calls find it set and pass straight through. If two threads arrive together, one runs it and the
// other waits.
void RegisterGameTypes() {
    // Registering again would replace entries that loaded templates point at.
    static const bool registered = [] {
        // Each call must match a definition with the same global name and no parameters, or the
        // program fails to link.
        RegisterAnalyticsExtensionsTypes();
        RegisterCameraControllerTypes();
        RegisterMoveWithTagTypes();
        RegisterCollectibleSpotTypes();
        RegisterGemControllerTypes();
        RegisterKeyControllerTypes();
        RegisterEditorButtonsTypes();
        RegisterEditorCameraTypes();
        RegisterFullBoxTypes();
        RegisterModelHandlerTypes();
        RegisterRestartOnClickTypes();
        RegisterSelectionButtonTypes();
        RegisterTickTypes();
        RegisterFinishTypes();
        RegisterEnvironmentControllerTypes();
        RegisterLevelGeneratorTypes();
        RegisterLevelPoolTypes();
        RegisterScoreGroupTypes();
        RegisterRaceMomentsTypes();
        RegisterGameManagerTypes();
        RegisterUiManagerTypes();
        RegisterTapToStartTypes();
        RegisterCarModelTypes();
        RegisterChildTypes();
        RegisterGroundTexturesTypes();
        RegisterHelicopterArmTypes();
        RegisterRippleDeformerTypes();
        RegisterVehicleTypes();
        RegisterWheelsTypes();
        RegisterObstacleTypes();
        RegisterProjectileTypes();
        RegisterTankBarrelTypes();
        RegisterWallTypes();
        RegisterWallDestroyerTypes();
        // The value carries no meaning; the lambda returns it so that the static has something to
        // hold.
        return true;
    }();
    (void)registered;
}
