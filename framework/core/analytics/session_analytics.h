#pragma once
// The session events: Session:Hour:hh at each session start with the local hour, and
// Session:Start:nn and Session:Level:nn with the session number, only while it is below 100.
#include <cstdint>

class SessionAnalytics final {
  public:
    static constexpr int32_t MAX_REPORTED_SESSION = 99;

    static void OnSessionTime(int32_t hour);
    static void OnSessionStart(int32_t sessionNum);
    static void OnSessionLevel(int32_t sessionNum);
};
