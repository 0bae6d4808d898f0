/*
 * Collects analytics events as text and moves them to disk and, if set up, to an uploader, and
 * brings remote values in. Send appends lines to buffer_; Flush turns the buffer into one append
 * job, and Submit keeps the job's ticket in inFlight_ until its result is read. Poll drives the
 * rest: it reports finished writes, flushes, runs the uploader and delivers remote values. Values
 * from the file or the network wait in arrivedRemoteValues_, so listeners are told from Poll and
 * not during initialisation.
 */
#include "engine/platform/analytics_facility.h"

#include <fmt/format.h>

#include <fstream>
#include <random>
#include <sstream>

#include "engine/core/log.h"
#include "engine/platform/analytics_json_line.h"
#include "engine/platform/application.h"
#include "engine/platform/background_file_writer.h"
#include "engine/platform/platform_services.h"
#include "engine/platform/remote_config_document.h"

namespace Engine {

namespace {

std::string NewSessionId() {
    std::random_device device;
    std::string id;
    // Zero padding keeps the length fixed: a draw of 0x1f adds "0000001f".
    for (int i = 0; i < 4; ++i) id += fmt::format("{:08x}", device());
    return id;
}

}  // namespace

AnalyticsFacility::AnalyticsFacility(FileWriter* writer)
    : writer_(writer), session_(NewSessionId()) {}

AnalyticsFacility::~AnalyticsFacility() {
    // The flush has to happen here, while the uploader and the writer still exist to take the last
    // lines.
    remoteConfigRequest_.Cancel();
    Flush();
}

FileWriter& AnalyticsFacility::Writer() {
    if (writer_) return *writer_;
    // Its thread starts with the first write.
    if (!ownWriter_) ownWriter_ = std::make_unique<BackgroundFileWriter>();
    return *ownWriter_;
}

void AnalyticsFacility::Send(const AnalyticsEvent& event) {
    if (!IsDeclaredResource(event)) return;
    // A test world, or the player's own folder, may change between events.
    const std::filesystem::path& folder = Application::persistentDataPath();
    // Lines already buffered belong to the folder they were recorded for, so they leave before the
    // target changes.
    if (!buffer_.empty() && bufferTarget_.parent_path() != folder) Flush();
    if (buffer_.empty()) bufferTarget_ = folder / FILE_NAME;
    const AnalyticsStamp stamp{Platform::localClock().UtcNow(), session_, &customDimensions()};
    AppendAnalyticsJsonLine(buffer_, event, stamp);
    // Checked after a whole line is appended, so no line is split between two jobs; a buffer can
    // exceed the limit by part of its last line.
    if (buffer_.size() >= FLUSH_BYTES) Flush();
}

void AnalyticsFacility::Flush() {
    if (buffer_.empty()) return;
    FileWriteJob job;
    job.target = bufferTarget_;
    job.data.assign(buffer_.begin(), buffer_.end());
    job.append = true;
    job.rotateAtBytes = rotateAtBytes_;
    job.rotatedFilesKept = logFilesKept_;
    // The uploader takes its lines from buffer_, so this must come before the clear.
    if (uploader_) uploader_->Add(buffer_);
    buffer_.clear();
    Submit(std::move(job));
}

void AnalyticsFacility::FinishWrites() {
    // Without this flush, lines still in the buffer would miss the wait below.
    Flush();
    Writer().WaitIdle();
    ReportFinishedWrites();
}

void AnalyticsFacility::Submit(FileWriteJob job) {
    // The uploader's jobs come through here too, so their failures are reported in the same way.
    inFlight_.push_back(Writer().Submit(std::move(job)));
}

void AnalyticsFacility::Poll() {
    ReportFinishedWrites();
    Flush();
    if (uploader_) uploader_->Poll(Platform::localClock().UtcNow());
    // An answer taken here is delivered a few lines below, in the same poll.
    if (remoteConfigRequest_.done()) TakeRemoteConfigAnswer();
    if (arrivedRemoteValues_) {
        RemoteValues values = std::move(*arrivedRemoteValues_);
        // Emptied before the listeners run: if one of them initialises analytics again, newly read
        // values must not be wiped afterwards.
        arrivedRemoteValues_.reset();
        ReceiveRemoteValues(std::move(values));
    }
}

void AnalyticsFacility::ReportFinishedWrites() {
    // Tickets are read in the order they were submitted. A finished one behind an unfinished one
    // waits for a later call.
    while (!inFlight_.empty() && inFlight_.front().done()) {
        if (!inFlight_.front().result().ok)
            Log::Warning("Analytics events could not be written: {}",
                         inFlight_.front().result().error);
        inFlight_.pop_front();
    }
}

void AnalyticsFacility::OnInitialized(const AnalyticsSettings& settings) {
    rotateAtBytes_ = settings.logRotateBytes;
    logFilesKept_ = settings.logFilesKept;
    // Initialising twice in one world still leaves a single poll system.
    if (World* world = World::CurrentOrNull()) world->GetOrCreateSystem<AnalyticsPollSystem>();
    StartUploads(settings);
    if (settings.remoteConfigUrl.empty())
        ReadRemoteConfigFile();
    else
        FetchRemoteConfig(settings.remoteConfigUrl);
}

void AnalyticsFacility::StartUploads(const AnalyticsSettings& settings) {
    const std::filesystem::path queueFile =
        Application::persistentDataPath() / AnalyticsUploader::QUEUE_FILE_NAME;
    // An uploader already working on this queue file is kept and only given the new settings. A
    // changed folder or a refused address falls through and ends it.
    if (uploader_ && uploader_->queueFile() == queueFile && IsHttpsUrl(settings.collectorUrl)) {
        uploader_->Configure(settings);
        return;
    }
    // The old uploader goes before a new one is made, so the two never exist side by side.
    uploader_.reset();
    if (settings.collectorUrl.empty()) return;
    if (!IsHttpsUrl(settings.collectorUrl)) {
        Log::Warning("Analytics: the collector address is not https://; nothing is uploaded");
        return;
    }
    uploader_ = std::make_unique<AnalyticsUploader>(
        settings, queueFile, [this](FileWriteJob job) { Submit(std::move(job)); },
        Platform::localClock().UtcNow());
}

void AnalyticsFacility::ReadRemoteConfigFile() {
    const std::filesystem::path path = Application::persistentDataPath() / REMOTE_CONFIG_FILE_NAME;
    std::error_code ec;
    // The file is optional, so its absence is not logged.
    if (!std::filesystem::is_regular_file(path, ec)) return;
    // If the size can't be read, file_size returns the largest possible value, so that case is
    // refused here as well.
    if (std::filesystem::file_size(path, ec) > RemoteConfigDocument::MAX_BYTES) {
        Log::Warning("Analytics: {} is too large and was ignored", REMOTE_CONFIG_FILE_NAME);
        return;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // Delivered at the next poll, as an answer from the network is.
    AcceptRemoteConfig(text.str(), REMOTE_CONFIG_FILE_NAME);
}

void AnalyticsFacility::FetchRemoteConfig(const std::string& url) {
    // An answer to an earlier request must not arrive later and replace the values from this
    // address. The ticket is cleared even when the new address is then refused.
    remoteConfigRequest_.Cancel();
    remoteConfigRequest_ = {};
    if (!IsHttpsUrl(url)) {
        Log::Warning("Analytics: the remote values address is not https://; none are fetched");
        return;
    }
    HttpRequest request;
    request.url = url;
    request.headers = {{"Accept", "application/json"}};
    request.timeoutSeconds = 30;
    request.maxBodyBytes = RemoteConfigDocument::MAX_BYTES;
    remoteConfigRequest_ = Platform::http().Send(std::move(request));
}

void AnalyticsFacility::TakeRemoteConfigAnswer() {
    // The response is copied out before the ticket is cleared, and clearing it keeps the same
    // answer from being taken twice.
    const HttpResponse response = remoteConfigRequest_.response();
    remoteConfigRequest_ = {};
    // Only status 200 counts. A 404 logs "status 404", while a request that got no answer logs its
    // error text.
    if (!response.answered() || response.status != 200) {
        Log::Warning(
            "Analytics: no remote values: {}",
            response.answered() ? "status " + std::to_string(response.status) : response.errorText);
        return;
    }
    AcceptRemoteConfig(response.body, "the remote values answer");
}

void AnalyticsFacility::AcceptRemoteConfig(std::string_view text, std::string_view source) {
    std::string error;
    std::string warnings;
    auto values = RemoteConfigDocument::Parse(text, error, &warnings);
    // A document that can't be parsed changes nothing: values received earlier stay in force.
    // Warnings, by contrast, only name entries left out, and the others are still used.
    if (!values) {
        Log::Warning("Analytics: {} was ignored: {}", source, error);
        return;
    }
    if (!warnings.empty()) Log::Warning("Analytics: {}: values left out: {}", source, warnings);
    arrivedRemoteValues_ = std::move(*values);
}

void AnalyticsPollSystem::EarlyUpdate() {
    Platform::analytics().Poll();
}

}  // namespace Engine
