#pragma once
// A full-screen white screen; the game's UI manager fades it out over the world at a win.
#include "framework/core/ui/ui_element.h"

class Flash final : public UiElement {};
