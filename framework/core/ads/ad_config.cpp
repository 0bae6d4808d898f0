#include "framework/core/ads/ad_config.h"

#include "engine/assets/reflection.h"

namespace {
const auto adConfigType = Engine::Reflect::Component<AdConfig>("AdConfig");
}
