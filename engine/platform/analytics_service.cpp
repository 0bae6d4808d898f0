#include "engine/platform/analytics_service.h"

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/platform/application.h"
#include "engine/platform/background_file_writer.h"

namespace Engine {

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

AnalyticsEvent AnalyticsEvent::Progression(ProgressionStatus status, std::string levelId) {
    AnalyticsEvent e;
    e.kind = AnalyticsEventKind::Progression;
    e.status = status;
    e.name = std::move(levelId);
    return e;
}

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

AnalyticsEvent AnalyticsEvent::Error(ErrorSeverity severity, std::string message) {
    AnalyticsEvent e;
    e.kind = AnalyticsEventKind::Error;
    e.severity = severity;
    e.name = std::move(message);
    return e;
}

std::string ToJson(const AnalyticsEvent& event) {
    nlohmann::ordered_json j;
    j["kind"] = ToString(event.kind);
    switch (event.kind) {
        case AnalyticsEventKind::Design:
            j["name"] = event.name;
            j["value"] = event.value;
            break;
        case AnalyticsEventKind::Progression:
            j["status"] = ToString(event.status);
            j["level"] = event.name;
            break;
        case AnalyticsEventKind::Resource:
            j["flow"] = ToString(event.flow);
            j["currency"] = event.currency;
            j["amount"] = event.value;
            j["itemType"] = event.itemType;
            j["itemId"] = event.name;
            break;
        case AnalyticsEventKind::Error:
            j["severity"] = ToString(event.severity);
            j["message"] = event.name;
            break;
    }
    // Texts come from the game and from the network: bad UTF-8 is replaced, never thrown on.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

JsonLinesAnalytics::JsonLinesAnalytics(FileWriter* writer) : writer_(writer) {}

JsonLinesAnalytics::~JsonLinesAnalytics() = default;

FileWriter& JsonLinesAnalytics::Writer() {
    if (writer_) return *writer_;
    // Its thread starts with the first event.
    if (!ownWriter_) ownWriter_ = std::make_unique<BackgroundFileWriter>();
    return *ownWriter_;
}

void JsonLinesAnalytics::Send(const AnalyticsEvent& event) {
    ReportFinishedWrites();
    std::string line = ToJson(event);
    line += '\n';
    FileWriteJob job;
    job.target = Application::persistentDataPath() / FILE_NAME;
    job.data.assign(line.begin(), line.end());
    job.append = true;
    inFlight_.push_back(Writer().Submit(std::move(job)));
}

void JsonLinesAnalytics::ReportFinishedWrites() {
    while (!inFlight_.empty() && inFlight_.front().done()) {
        if (!inFlight_.front().result().ok)
            Log::Warning("Analytics events could not be written: {}",
                         inFlight_.front().result().error);
        inFlight_.pop_front();
    }
}

std::vector<std::string> RecordingAnalytics::designNames() const {
    std::vector<std::string> names;
    for (const AnalyticsEvent& e : events_)
        if (e.kind == AnalyticsEventKind::Design) names.push_back(e.name);
    return names;
}

}  // namespace Engine
