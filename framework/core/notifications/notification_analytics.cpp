/*
 * Forwards notification news to Analytics as custom events under "Notification". An authorization
 * answer makes one event, a received or tapped notification makes two.
 */
#include "framework/core/notifications/notification_analytics.h"

#include "framework/core/analytics/analytics.h"

namespace {

void SendAuthorization(std::string_view answer) {
    Analytics::SendCustomEvent("Notification", "Authorization", answer);
}

void SendDelivery(std::string_view what, std::string_view contextId, std::string_view contentId) {
    // Content "3" received for STANDARD_Reminder_0d6h gives
    // Context/Received/STANDARD_Reminder_0d6h and Content/Received/3. Neither event holds both
    // ids, so the pairing is not reported.
    Analytics::SendCustomEvent("Notification", "Context", what, contextId);
    Analytics::SendCustomEvent("Notification", "Content", what, contentId);
}

}  // namespace

void NotificationAnalytics::OnAuthorized() {
    SendAuthorization("Authorized");
}
void NotificationAnalytics::OnDeclined() {
    SendAuthorization("Declined");
}
void NotificationAnalytics::OnAuthorizedLater() {
    SendAuthorization("AuthorizedLater");
}
void NotificationAnalytics::OnDeclinedLater() {
    SendAuthorization("DeclinedLater");
}
void NotificationAnalytics::OnReceived(std::string_view contextId, std::string_view contentId) {
    SendDelivery("Received", contextId, contentId);
}
void NotificationAnalytics::OnResponded(std::string_view contextId, std::string_view contentId) {
    SendDelivery("Responded", contextId, contentId);
}
