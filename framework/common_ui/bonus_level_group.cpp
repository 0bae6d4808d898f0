#include "framework/common_ui/bonus_level_group.h"

#include "engine/assets/reflection.h"

namespace {
const auto bonusLevelGroupType = Engine::Reflect::Component<BonusLevelGroup>("BonusLevelGroup");
}  // namespace
