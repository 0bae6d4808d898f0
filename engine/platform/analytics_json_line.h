#pragma once
// One analytics event as one line of JSON, the form of the event log and of the collector's
// batches:
//   {"time":"2026-01-31T18:05:02.250Z","session":"9f2c...","kind":"design","name":"Social:Share",
//    "value":1,"dimensions":["Group_02","",""]}
// Progression events add "status", resource events "flow", "currency" and "itemType", error
// events "severity". Built by hand: this runs for every event on the main thread.
#include <string>
#include <string_view>

#include "engine/platform/analytics_service.h"
#include "engine/platform/local_clock.h"

namespace Engine {

struct AnalyticsStamp {
    UtcTime time;
    std::string_view session;
    const CustomDimensions* dimensions = nullptr;
};

// Appends the line, with its newline, to `out`. Texts that are not valid UTF-8 have the bad
// bytes replaced by U+FFFD.
void AppendAnalyticsJsonLine(std::string& out, const AnalyticsEvent& event,
                             const AnalyticsStamp& stamp);

// Appends `text` as a JSON string, quotes included.
void AppendJsonString(std::string& out, std::string_view text);

}  // namespace Engine
