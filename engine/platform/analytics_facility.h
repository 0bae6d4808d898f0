#pragma once
// The game's analytics facility. Each event becomes one JSON line (analytics_json_line.h)
// stamped with the time, this run's session id and the custom dimensions; the lines of a frame
// are appended to FILE_NAME in the data folder by the file writer, off the main thread, and
// the log moves aside at a size limit. With a collector configured the lines are also uploaded
// in batches (analytics_uploader.h). Remote values come from the configured endpoint or, when
// none is set, from the optional REMOTE_CONFIG_FILE_NAME in the data folder.
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/world.h"
#include "engine/platform/analytics_service.h"
#include "engine/platform/analytics_uploader.h"
#include "engine/platform/file_writer.h"

namespace Engine {

class AnalyticsFacility final : public AnalyticsService {
  public:
    static constexpr std::string_view FILE_NAME = "analytics.jsonl";
    static constexpr std::string_view REMOTE_CONFIG_FILE_NAME = "remote_config.json";
    // A burst that fills this much is handed to the writer at once rather than at the poll.
    static constexpr size_t FLUSH_BYTES = 64 * 1024;

    // `writer` (not owned) takes the lines; by default they go through a writer of their own,
    // so they never hold up the saves queued on the platform's writer.
    explicit AnalyticsFacility(FileWriter* writer = nullptr);
    // Hands the lines still buffered to the writer, which finishes them.
    ~AnalyticsFacility() override;

    void Send(const AnalyticsEvent& event) override;
    void Poll() override;
    // Hands the buffered lines to the writer now.
    void Flush();
    // Flushes and waits until every line handed over has landed (before the folder goes).
    void FinishWrites();

    // This run's session id: 32 hex digits.
    const std::string& session() const { return session_; }

  protected:
    void OnInitialized(const AnalyticsSettings& settings) override;

  private:
    FileWriter& Writer();
    void ReportFinishedWrites();
    void StartUploads(const AnalyticsSettings& settings);
    void Submit(FileWriteJob job);
    void ReadRemoteConfigFile();
    void FetchRemoteConfig(const std::string& url);
    void TakeRemoteConfigAnswer();
    void AcceptRemoteConfig(std::string_view text, std::string_view source);

    FileWriter* writer_;
    std::unique_ptr<FileWriter> ownWriter_;
    std::deque<WriteTicket> inFlight_;
    std::string session_;
    std::string buffer_;
    std::filesystem::path bufferTarget_;
    uint64_t rotateAtBytes_ = AnalyticsSettings().logRotateBytes;
    int32_t logFilesKept_ = AnalyticsSettings().logFilesKept;
    std::optional<RemoteValues> arrivedRemoteValues_;
    HttpTicket remoteConfigRequest_;
    // Destroyed before the writer it writes through.
    std::unique_ptr<AnalyticsUploader> uploader_;
};

// Polls the platform's analytics facility once per frame; the facility's initialisation adds
// it to the current world.
class AnalyticsPollSystem final : public System {
  public:
    void EarlyUpdate() override;
};

}  // namespace Engine
