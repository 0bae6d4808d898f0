#pragma once
// The analytics reports of local notifications: the player's answer to notifications at the
// first start and its later changes, and each notification received or tapped, by context and
// by content ("STANDARD_Reminder_0d6h", "CUSTOM_DailyChest").
#include <string_view>

class NotificationAnalytics final {
  public:
    static void OnAuthorized();
    static void OnDeclined();
    static void OnAuthorizedLater();
    static void OnDeclinedLater();
    static void OnReceived(std::string_view contextId, std::string_view contentId);
    static void OnResponded(std::string_view contextId, std::string_view contentId);
};
