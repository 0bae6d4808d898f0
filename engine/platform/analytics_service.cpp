/*
 * Holds the parts of analytics that don't depend on where events go: building events, checking
 * them against what was declared, custom dimensions and remote values. Initialize stores the
 * declarations and then calls OnInitialized, where an implementation starts its own work.
 * Implementations call IsDeclaredResource before taking an event, and pass new remote values to
 * ReceiveRemoteValues, which tells the listeners. RecordingAnalytics is an implementation that
 * keeps its events in memory.
 */
#include "engine/platform/analytics_service.h"

#include <algorithm>

#include "engine/core/log.h"

namespace Engine {

// These texts end up in the JSON lines, so changing one changes the log format. The switch has no
// default, which lets compilers warn about a kind added without a text; the return after it covers
// values outside the enum.
const char* ToString(AnalyticsEventKind kind) {
    switch (kind) {
        case AnalyticsEventKind::Design:
            return "design";
        case AnalyticsEventKind::Progression:
            return "progression";
        case AnalyticsEventKind::Resource:
            return "resource";
        case AnalyticsEventKind::Error:
            return "error";
    }
    return "unknown";
}

const char* ToString(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start:
            return "Start";
        case ProgressionStatus::Complete:
            return "Complete";
        case ProgressionStatus::Fail:
            return "Fail";
    }
    return "unknown";
}

const char* ToString(ResourceFlow flow) {
    switch (flow) {
        case ResourceFlow::Source:
            return "Source";
        case ResourceFlow::Sink:
            return "Sink";
    }
    return "unknown";
}

const char* ToString(ErrorSeverity severity) {
    switch (severity) {
        case ErrorSeverity::Debug:
            return "Debug";
        case ErrorSeverity::Info:
            return "Info";
        case ErrorSeverity::Warning:
            return "Warning";
        case ErrorSeverity::Error:
            return "Error";
        case ErrorSeverity::Critical:
            return "Critical";
    }
    return "unknown";
}

AnalyticsEvent AnalyticsEvent::Design(std::string name, float value) {
    AnalyticsEvent e;
    e.kind = AnalyticsEventKind::Design;
    e.name = std::move(name);
    e.value = value;
    return e;
}

// The level id travels in the name field. No value is given, so the event keeps its default one.
AnalyticsEvent AnalyticsEvent::Progression(ProgressionStatus status, std::string levelId) {
    AnalyticsEvent e;
    e.kind = AnalyticsEventKind::Progression;
    e.status = status;
    e.name = std::move(levelId);
    return e;
}

// The amount and item id share the value and name fields with the other kinds. A Sink of 50
// "Coins" for item "Hat" is logged with name "Hat", value 50 and flow "Sink"; the amount's sign is
// left as given.
AnalyticsEvent AnalyticsEvent::Resource(ResourceFlow flow, std::string currency, float amount,
                                        std::string itemType, std::string itemId) {
    AnalyticsEvent e;
    e.kind = AnalyticsEventKind::Resource;
    e.flow = flow;
    e.currency = std::move(currency);
    e.value = amount;
    e.itemType = std::move(itemType);
    e.name = std::move(itemId);
    return e;
}

// The message takes the place of the name, so it is logged under "name".
AnalyticsEvent AnalyticsEvent::Error(ErrorSeverity severity, std::string message) {
    AnalyticsEvent e;
    e.kind = AnalyticsEventKind::Error;
    e.severity = severity;
    e.name = std::move(message);
    return e;
}

void AnalyticsService::Initialize(const AnalyticsSettings& settings,
                                  const std::function<void()>& dimensionsDeclared) {
    // A second start (a new world in the same process) declares everything afresh.
    dimensions_ = {};
    // The permitted values must be in place before the callback, because SetCustomDimension checks
    // against them when the callback sets a dimension.
    declared_.customDimensionValues = settings.customDimensionValues;
    if (dimensionsDeclared) dimensionsDeclared();
    declared_.resourceCurrencies = settings.resourceCurrencies;
    declared_.resourceItemTypes = settings.resourceItemTypes;
    initialized_ = true;
    // Comes last, so the implementation starts with all declarations stored. Remote values and
    // listeners are not reset and outlive a second start.
    OnInitialized(settings);
}

void AnalyticsService::SetCustomDimension(int index, std::string_view value) {
    // Callers count dimensions from 1 while storage counts from 0: dimension 2 is kept in slot 1.
    if (index < 1 || index > AnalyticsSettings::CUSTOM_DIMENSION_COUNT) {
        Log::Warning("Analytics has no custom dimension {}", index);
        return;
    }
    const auto& permitted = declared_.customDimensionValues[static_cast<size_t>(index - 1)];
    // An empty value is accepted without being listed, which is how a dimension is cleared. A
    // refused value leaves the former one in place.
    if (!value.empty() && std::find(permitted.begin(), permitted.end(), value) == permitted.end()) {
        Log::Warning("Analytics: \"{}\" is not a permitted value of custom dimension {:02}", value,
                     index);
        return;
    }
    dimensions_[static_cast<size_t>(index - 1)] = std::string(value);
}

std::string AnalyticsService::GetRemoteConfigValue(std::string_view key,
                                                   std::string_view defaultValue) const {
    const auto it = remoteValues_.find(key);
    // A key that is present with an empty text returns that empty text, not the default.
    return it == remoteValues_.end() ? std::string(defaultValue) : it->second;
}

size_t AnalyticsService::AddRemoteConfigListener(std::function<void()> listener) {
    remoteConfigListeners_.emplace_back(nextListenerId_, std::move(listener));
    // The id returned is the one just stored; the counter only moves on afterwards. Ids are not
    // handed out again, so an old id can't remove a newer listener.
    return nextListenerId_++;
}

void AnalyticsService::RemoveRemoteConfigListener(size_t id) {
    std::erase_if(remoteConfigListeners_, [id](const auto& entry) { return entry.first == id; });
}

bool AnalyticsService::IsDeclaredResource(const AnalyticsEvent& event) const {
    // Before Initialize there are no declarations to check against, so everything passes; other
    // kinds are not checked at all.
    if (!initialized_ || event.kind != AnalyticsEventKind::Resource) return true;
    const auto declared = [](const std::vector<std::string>& list, const std::string& value) {
        return std::find(list.begin(), list.end(), value) != list.end();
    };
    // Both the currency and the item type must be declared; one of them is not enough.
    if (declared(declared_.resourceCurrencies, event.currency) &&
        declared(declared_.resourceItemTypes, event.itemType))
        return true;
    Log::Warning(
        "Analytics: resource event in undeclared currency \"{}\" or item type \"{}\" dropped",
        event.currency, event.itemType);
    return false;
}

void AnalyticsService::ReceiveRemoteValues(RemoteValues values) {
    // The new set replaces the old one whole. A key it lacks goes back to the caller's default.
    remoteValues_ = std::move(values);
    // A listener may remove itself while being told.
    const auto listeners = remoteConfigListeners_;
    // Running over a copy also means that a listener removed during this round may still be
    // called, and one added during it waits for the next.
    for (const auto& [id, listener] : listeners) listener();
}

void RecordingAnalytics::Send(const AnalyticsEvent& event) {
    if (!IsDeclaredResource(event)) return;
    events_.push_back(event);
    // Dimensions can change between events, so each event gets its own copy, at the same index as
    // in events_. A dropped event adds to neither list.
    eventDimensions_.push_back(customDimensions());
}

std::vector<std::string> RecordingAnalytics::designNames() const {
    // Names come out in the order the events were sent, repeats included.
    std::vector<std::string> names;
    for (const AnalyticsEvent& e : events_)
        if (e.kind == AnalyticsEventKind::Design) names.push_back(e.name);
    return names;
}

}  // namespace Engine
