#pragma once
// The analytics facility as the game sees it: design, progression, resource and error events,
// sent and forgotten. The desktop writes them as JSON lines to a file in the data folder
// (JsonLinesAnalytics); RecordingAnalytics keeps them for tests.
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/file_writer.h"

namespace Engine {

enum class AnalyticsEventKind { Design, Progression, Resource, Error };
enum class ProgressionStatus { Start, Complete, Fail };
enum class ResourceFlow { Source, Sink };
enum class ErrorSeverity { Debug, Info, Warning, Error, Critical };

const char* ToString(AnalyticsEventKind kind);
const char* ToString(ProgressionStatus status);
const char* ToString(ResourceFlow flow);
const char* ToString(ErrorSeverity severity);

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

// The event as one line of JSON (no newline), e.g.
// {"kind":"design","name":"Social:Share","value":1.0}
std::string ToJson(const AnalyticsEvent& event);

class AnalyticsService {
  public:
    virtual ~AnalyticsService() = default;
    // Never fails visibly: a facility that cannot deliver drops the event.
    virtual void Send(const AnalyticsEvent& event) = 0;
};

// Appends each event to FILE_NAME in the current persistent data folder through a file writer,
// so a frame never waits on the disk. A failed write is logged. By default the lines go through
// a writer of their own, so they never hold up the saves queued on the platform's writer.
class JsonLinesAnalytics final : public AnalyticsService {
  public:
    static constexpr std::string_view FILE_NAME = "analytics.jsonl";
    // `writer` (not owned) takes the lines instead; it must outlive this.
    explicit JsonLinesAnalytics(FileWriter* writer = nullptr);
    ~JsonLinesAnalytics() override;
    void Send(const AnalyticsEvent& event) override;

  private:
    void ReportFinishedWrites();
    FileWriter& Writer();
    FileWriter* writer_;
    std::unique_ptr<FileWriter> ownWriter_;
    std::deque<WriteTicket> inFlight_;
};

// Keeps every event in order.
class RecordingAnalytics : public AnalyticsService {
  public:
    void Send(const AnalyticsEvent& event) override { events_.push_back(event); }
    const std::vector<AnalyticsEvent>& events() const { return events_; }
    // The names of the design events, in order.
    std::vector<std::string> designNames() const;
    void Clear() { events_.clear(); }

  private:
    std::vector<AnalyticsEvent> events_;
};

}  // namespace Engine
