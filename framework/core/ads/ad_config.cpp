/*
 * Makes AdConfig known to the engine's reflection under that name.
 */
#include "framework/core/ads/ad_config.h"

#include "engine/assets/reflection.h"

void RegisterAdConfigTypes() {
    Engine::Reflect::Component<AdConfig>("AdConfig");
}
