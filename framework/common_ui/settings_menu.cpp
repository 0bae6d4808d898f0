/*
 * Connects the settings panel to the player preferences. OnShow finds the switches, binds the
 * buttons once and copies the stored preferences into the switches; each press then flips its
 * preference and triggers the follow-up: a click sound, a short buzz or a delayed call to the
 * notification manager. Closing goes through the main UI manager, whether by button, background or
 * back key.
 */
#include "framework/common_ui/settings_menu.h"

#include "engine/assets/reflection.h"
#include "engine/core/log.h"
#include "framework/core/console/debug_console.h"
#include "framework/core/haptics/vibration_manager.h"
#include "framework/core/notifications/notification_manager.h"
#include "framework/core/preferences/preferences.h"
#include "framework/core/sound/audio_manager.h"
#include "framework/core/ui/ui_lookup.h"
#include "framework/core/ui/ui_manager_base.h"

using namespace Engine;

namespace {

Preferences* Prefs() {
    return Preferences::instance.Get();
}

// The log name is the same for all switches, so the path tells them apart.
ToggleButton* Switch(SettingsMenu* menu, std::string_view path) {
    return UiLookup::Find<ToggleButton>(menu->node(), path, "SettingsMenu");
}
}  // namespace

void SettingsMenu::FindSwitches() {
    // Searched by path once: the menu opens often, its switches stay.
    if (!soundButton) soundButton = Switch(this, "Panel/Sound/SoundButton");
    if (!vibrationButton) vibrationButton = Switch(this, "Panel/Vibration/VibrationButton");
    if (!notificationsButton)
        notificationsButton = Switch(this, "Panel/Notifications/NotificationsButton");
    // The lookups above retry whatever is still missing at each show; the bindings below are made
    // a single time.
    if (bound) return;
    bound = true;
    UiLookup::BindButton(this, "Panel/Sound/SoundButton", [this] { OnSoundButtonPressed(); });
    UiLookup::BindButton(this, "Panel/Vibration/VibrationButton",
                         [this] { OnVibrationButtonPressed(); });
    UiLookup::BindButton(this, "Panel/Notifications/NotificationsButton",
                         [this] { OnNotificationsButtonPressed(); });
    UiLookup::BindButton(this, "Panel/CloseButton", [this] { OnCloseClicked(); });
    UiLookup::BindButton(this, "Background", [this] { OnBackgroundPressed(); });
    UiLookup::BindButton(this, "Panel/ConsoleButton", [this] { OnConsoleButtonPressed(); });
}

void SettingsMenu::OnShow() {
    FindSwitches();
    const Preferences* prefs = Prefs();
    // Without preferences the switches keep the state they had.
    if (!prefs) return;
    if (soundButton) soundButton->SetState(prefs->IsSoundOn());
    if (vibrationButton) vibrationButton->SetState(prefs->IsVibrationOn());
    if (notificationsButton) notificationsButton->SetState(prefs->AreNotificationsOn());
}

void SettingsMenu::OnSoundButtonPressed() {
    Preferences* prefs = Prefs();
    if (!prefs) return;
    prefs->SetSound(!prefs->IsSoundOn());
    // Asked after the flip: turning sound on confirms itself with a click, turning it off stays
    // silent.
    if (prefs->IsSoundOn())
        if (SfxManager* sfx = AudioManager::Sfx()) sfx->Play("click");
}

void SettingsMenu::OnVibrationButtonPressed() {
    Preferences* prefs = Prefs();
    if (!prefs) return;
    prefs->SetVibration(!prefs->IsVibrationOn());
    if (prefs->IsVibrationOn()) StartRoutine(ConfirmVibration());
}

Routine SettingsMenu::ConfirmVibration() {
    co_await Seconds(VIBRATION_CONFIRM_DELAY);
    // Read again after the wait, since the player may have switched vibration off within that 0.1
    // s.
    if (Prefs() && Prefs()->IsVibrationOn()) VibrationManager::Medium();
}

void SettingsMenu::OnNotificationsButtonPressed() {
    Preferences* prefs = Prefs();
    if (!prefs) return;
    prefs->SetNotifications(!prefs->AreNotificationsOn());
    // A confirming buzz still pending goes too.
    StopAllRoutines();
    // Since the old wait was just stopped, each press starts the 0.2 s anew: three quick flips
    // reach the manager as one call.
    StartRoutine(TellNotifications());
}

Routine SettingsMenu::TellNotifications() {
    // Real time keeps this wait independent of the game's time scale.
    co_await RealSeconds(NOTIFICATIONS_CHANGE_DELAY);
    // The preference is read after the wait, so the log shows the state the player settled on.
    Log::Info("SettingsMenu: notifications {}",
              Prefs() && Prefs()->AreNotificationsOn() ? "on" : "off");
    if (NotificationManager* notifications = NotificationManager::instance.Get())
        notifications->OnPreferenceChanged();
    else
        Log::Warning("SettingsMenu: no NotificationManager to hear the notifications switch");
}

void SettingsMenu::OnCloseClicked() {
    // The menu is hidden by a named call to the main manager, so that manager decides how it
    // closes.
    if (UiManagerBase* ui = UiManagerBase::main.Get()) ui->Invoke("HideSettingsMenu");
}

bool SettingsMenu::HandleBackButton() {
    OnCloseClicked();
    return true;
}

void SettingsMenu::OnConsoleButtonPressed() {
    // Nothing here resets the count, so presses add up over several openings of the menu. From the
    // fifth on, each press opens the console unless it is already visible.
    ++consoleButtonPressCount;
    if (consoleButtonPressCount < CONSOLE_PRESSES || DInternal::DebugConsole::IsVisible()) return;
    DInternal::DebugConsole::Show();
}

void RegisterSettingsMenuTypes() {
    Reflect::Component<SettingsMenu>("SettingsMenu").Base<UiElement>();
}
