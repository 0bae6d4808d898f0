/*
 * Registers the badge component for reflection by name, with no fields of its own.
 */
#include "framework/common_ui/bonus_level_group.h"

#include "engine/assets/reflection.h"

void RegisterBonusLevelGroupTypes() {
    Engine::Reflect::Component<BonusLevelGroup>("BonusLevelGroup");
}
