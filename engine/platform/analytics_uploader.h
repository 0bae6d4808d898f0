#pragma once
// Sends the analytics event lines to the collector in batches, through the platform's HTTP
// client. Lines wait in a queue that is also kept in QUEUE_FILE_NAME (new lines appended, the
// whole file rewritten once the queue is drained or a few batches were accepted), so what the
// collector has not accepted is sent by the next run. A failed batch (no answer, or anything but
// 2xx) is tried again later, waiting longer after each failure.
#include <cstddef>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/analytics_settings.h"
#include "engine/platform/file_writer.h"
#include "engine/platform/http_client.h"
#include "engine/platform/local_clock.h"

namespace Engine {

class AnalyticsUploader {
  public:
    static constexpr std::string_view QUEUE_FILE_NAME = "analytics_upload.jsonl";
    // A queue file larger than this is damage: it is read no further.
    static constexpr size_t MAX_QUEUE_FILE_BYTES = 16 * 1024 * 1024;
    // A line longer than this is not one of ours.
    static constexpr size_t MAX_LINE_BYTES = 64 * 1024;
    // Accepted lines that may stay in the file before it is rewritten without them.
    static constexpr size_t REWRITE_AFTER_ACCEPTED = 500;

    using Submit = std::function<void(FileWriteJob)>;

    // Reads what an earlier run left in `queueFile` (due at once) and hands its file writes to
    // `submit`, in order.
    AnalyticsUploader(const AnalyticsSettings& settings, std::filesystem::path queueFile,
                      Submit submit, UtcTime now);
    // Gives up a batch in flight (it stays in the file, for the next run) and writes what the
    // file still lacks.
    ~AnalyticsUploader();
    AnalyticsUploader(const AnalyticsUploader&) = delete;
    AnalyticsUploader& operator=(const AnalyticsUploader&) = delete;

    // Whole event lines, each ending in a newline.
    void Add(std::string_view lines);
    // Once per frame: the answer to the batch in flight, the file writes, the next batch.
    void Poll(UtcTime now);

    // A later start of the game with the same queue file keeps the queue.
    void Configure(const AnalyticsSettings& settings) { settings_ = settings; }
    const std::filesystem::path& queueFile() const { return queueFile_; }

    // Lines not yet accepted by the collector, the batch in flight included.
    size_t waiting() const { return lines_.size(); }

    // The event lines of a queue file: each must be one JSON object; others (a line cut short
    // by a crash, damage) are left out and counted in `dropped`. At most `limit`, the newest.
    static std::deque<std::string> ReadQueue(std::string_view text, size_t limit, size_t& dropped);

  private:
    void FinishBatch(UtcTime now);
    void SendBatch(UtcTime now);
    bool BatchDue(UtcTime now) const;
    void TrimToLimit();
    void WriteNewLines();
    void RewriteFile();

    AnalyticsSettings settings_;
    std::filesystem::path queueFile_;
    Submit submit_;
    std::deque<std::string> lines_;
    // The newest lines, not yet appended to the file.
    size_t unwritten_ = 0;
    bool rewrite_ = false;
    size_t acceptedUnsaved_ = 0;
    // Lines at the front of the queue in the batch in flight.
    size_t inFlightLines_ = 0;
    HttpTicket batch_;
    std::optional<UtcTime> oldestSince_;
    UtcTime nextTryAt_{};
    double retrySeconds_ = 0;
};

}  // namespace Engine
