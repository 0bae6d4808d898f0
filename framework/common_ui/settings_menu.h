#pragma once
// The settings panel: sound, vibration and notification switches, each flipping its player
// preference, and a hidden entry to the developer log window behind the version line (five
// presses). Vibration confirms itself with a buzz 0.1 s after it is turned on; the notification
// manager hears of a changed notifications switch 0.2 s later, so quick flips settle first.
#include <cstdint>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "framework/core/ui/toggle_button.h"
#include "framework/core/ui/ui_element.h"

class SettingsMenu final : public UiElement {
  public:
    static constexpr float VIBRATION_CONFIRM_DELAY = 0.1f;
    static constexpr float NOTIFICATIONS_CHANGE_DELAY = 0.2f;
    static constexpr int32_t CONSOLE_PRESSES = 5;

    Engine::Ref<ToggleButton> soundButton;
    Engine::Ref<ToggleButton> vibrationButton;
    Engine::Ref<ToggleButton> notificationsButton;
    int32_t consoleButtonPressCount = 0;

    void OnShow() override;
    bool HandleBackButton() override;

    void OnSoundButtonPressed();
    void OnVibrationButtonPressed();
    void OnNotificationsButtonPressed();
    void OnCloseClicked();
    void OnBackgroundPressed() { OnCloseClicked(); }
    void OnConsoleButtonPressed();

  private:
    void FindSwitches();
    Engine::Routine ConfirmVibration();
    Engine::Routine TellNotifications();

    bool bound = false;
};
