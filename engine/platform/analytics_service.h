#pragma once
// The analytics facility as the game sees it: design, progression, resource and error events,
// sent and forgotten; three custom dimensions with declared permitted values, stamped on every
// event; remote values as text, with a notification when new ones arrive. AnalyticsFacility is
// the game's (analytics_facility.h); RecordingAnalytics keeps the events for tests.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/analytics_settings.h"

namespace Engine {

enum class AnalyticsEventKind { Design, Progression, Resource, Error };
enum class ProgressionStatus { Start, Complete, Fail };
enum class ResourceFlow { Source, Sink };
enum class ErrorSeverity { Debug, Info, Warning, Error, Critical };

const char* ToString(AnalyticsEventKind kind);
const char* ToString(ProgressionStatus status);
const char* ToString(ResourceFlow flow);
const char* ToString(ErrorSeverity severity);

using CustomDimensions = std::array<std::string, AnalyticsSettings::CUSTOM_DIMENSION_COUNT>;

// One event; the fields a kind does not use keep their defaults.
struct AnalyticsEvent {
    AnalyticsEventKind kind = AnalyticsEventKind::Design;
    // Design: the event name. Progression: the level id. Resource: the item id. Error: the message.
    std::string name;
    // Design: the value. Resource: the amount.
    float value = 0.0f;
    ProgressionStatus status = ProgressionStatus::Start;
    ResourceFlow flow = ResourceFlow::Source;
    std::string currency;
    std::string itemType;
    ErrorSeverity severity = ErrorSeverity::Error;

    static AnalyticsEvent Design(std::string name, float value);
    static AnalyticsEvent Progression(ProgressionStatus status, std::string levelId);
    static AnalyticsEvent Resource(ResourceFlow flow, std::string currency, float amount,
                                   std::string itemType, std::string itemId);
    static AnalyticsEvent Error(ErrorSeverity severity, std::string message);

    bool operator==(const AnalyticsEvent&) const = default;
};

using RemoteValues = std::map<std::string, std::string, std::less<>>;

class AnalyticsService {
  public:
    virtual ~AnalyticsService() = default;

    // Declares the permitted custom-dimension values, then runs `dimensionsDeclared` (where the
    // game sets its dimensions, before any event), then declares the currencies and item types
    // and starts fetching remote values.
    void Initialize(const AnalyticsSettings& settings,
                    const std::function<void()>& dimensionsDeclared = {});
    bool isInitialized() const { return initialized_; }

    // Never fails visibly: an event the facility cannot take is dropped with a warning.
    virtual void Send(const AnalyticsEvent& event) = 0;
    // Once per frame: finished writes and transfers, remote values that arrived.
    virtual void Poll() {}

    // `index` 1 to 3. A value that was not declared is refused with a warning; "" clears.
    void SetCustomDimension(int index, std::string_view value);
    const CustomDimensions& customDimensions() const { return dimensions_; }

    // The remote value for `key`, or `defaultValue` when none has arrived.
    std::string GetRemoteConfigValue(std::string_view key, std::string_view defaultValue) const;
    bool hasRemoteValues() const { return !remoteValues_.empty(); }
    // Heard after each arrival of remote values, on the main thread.
    size_t AddRemoteConfigListener(std::function<void()> listener);
    void RemoveRemoteConfigListener(size_t id);

  protected:
    virtual void OnInitialized(const AnalyticsSettings& /*settings*/) {}
    // Whether a resource event names a declared currency and item type (always, before
    // Initialize); logs the refusal.
    bool IsDeclaredResource(const AnalyticsEvent& event) const;
    // Replaces the remote values and tells the listeners.
    void ReceiveRemoteValues(RemoteValues values);

  private:
    bool initialized_ = false;
    AnalyticsSettings declared_;
    CustomDimensions dimensions_;
    RemoteValues remoteValues_;
    std::vector<std::pair<size_t, std::function<void()>>> remoteConfigListeners_;
    size_t nextListenerId_ = 1;
};

// Keeps every event in order, with the dimensions it was sent under; remote values arrive when
// a test says so.
class RecordingAnalytics : public AnalyticsService {
  public:
    void Send(const AnalyticsEvent& event) override;
    const std::vector<AnalyticsEvent>& events() const { return events_; }
    // The dimensions of events()[i].
    const std::vector<CustomDimensions>& eventDimensions() const { return eventDimensions_; }
    // The names of the design events, in order.
    std::vector<std::string> designNames() const;
    void Clear() {
        events_.clear();
        eventDimensions_.clear();
    }
    void ArriveRemoteValues(RemoteValues values) { ReceiveRemoteValues(std::move(values)); }

  private:
    std::vector<AnalyticsEvent> events_;
    std::vector<CustomDimensions> eventDimensions_;
};

}  // namespace Engine
