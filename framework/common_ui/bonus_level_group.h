#pragma once
// The badge shown for a moment as a bonus level begins; the game's UI manager shows and hides it.
#include "framework/core/ui/ui_element.h"

class BonusLevelGroup final : public UiElement {};
