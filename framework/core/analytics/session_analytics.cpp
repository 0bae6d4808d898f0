/*
 * Sends the session events through Analytics::SendCustomEvent, with the number as the third
 * dimension.
 */
#include "framework/core/analytics/session_analytics.h"

#include <fmt/format.h>

#include "framework/core/analytics/analytics.h"

namespace {

void SendNumbered(const char* what, int32_t number) {
    // Padded to at least two digits, so session 7 goes out as Session:Start:07.
    Analytics::SendCustomEvent("Session", what, fmt::format("{:02}", number));
}

}  // namespace

void SessionAnalytics::OnSessionTime(int32_t hour) {
    SendNumbered("Hour", hour);
}

void SessionAnalytics::OnSessionStart(int32_t sessionNum) {
    if (sessionNum <= MAX_REPORTED_SESSION) SendNumbered("Start", sessionNum);
}

void SessionAnalytics::OnSessionLevel(int32_t sessionNum) {
    if (sessionNum <= MAX_REPORTED_SESSION) SendNumbered("Level", sessionNum);
}
