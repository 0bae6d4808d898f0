#pragma once
// Designer switches of the common menus: from which level the start menu shows, its bottom
// buttons, the start overlay, and the in-race restart and skip buttons.
// Read from assets/Config/CommonUiConfig.json.
#include <cstdint>
#include <vector>

// The kinds of button on the start menu's bottom bar.
enum class BottomButton : int32_t {
    RATE = 0,
    CHALLENGE = 1,
    SKINS = 2,
    IDLE = 3,
    ROULETTE = 4,
    REWARD = 5
};

struct BottomButtonData {
    BottomButton type = BottomButton::RATE;
    int32_t lockLevel = 0;  // the common level number from which the button is usable
};

struct CommonUiConfig {
    int32_t startMenuMinLevel = 3;
    std::vector<BottomButtonData> startMenuBottomButtons;  // in bar order
    bool hasStartOverlay = false;
    bool showRestartButton = true;
    bool showSkipLevelButton = true;
};
