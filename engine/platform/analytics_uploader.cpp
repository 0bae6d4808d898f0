/*
 * Keeps event lines in one queue, lines_, and moves them from there to a file and to the
 * collector. The front inFlightLines_ of the queue are the batch being sent, the back unwritten_
 * are lines the file still lacks, and both counts hold because Add appends at the back while
 * removal happens at the front or just behind the batch. Add does no I/O; Poll does, settling a
 * finished batch, trimming, writing the file and then sending, with at most one batch in flight.
 */
#include "engine/platform/analytics_uploader.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/platform/platform_services.h"

namespace Engine {

namespace {

// The file's whole lines within its last MAX_QUEUE_FILE_BYTES; `cut` when that is not all.
std::string ReadQueueFile(const std::filesystem::path& path, bool& cut) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    cut = false;
    if (!in) return {};
    const std::streamoff size = in.tellg();
    const auto keep = static_cast<std::streamoff>(AnalyticsUploader::MAX_QUEUE_FILE_BYTES);
    std::string text(static_cast<size_t>(std::min(size, keep)), '\0');
    in.seekg(size - static_cast<std::streamoff>(text.size()));
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (size > keep) {
        cut = true;
        // The cut usually falls inside a line, so the text up to the first newline goes. Without a
        // newline, npos + 1 wraps to 0 and nothing is erased; ReadQueue then drops the fragment as
        // unfinished.
        text.erase(0, std::min(text.size(), text.find('\n') + 1));
    }
    return text;
}

Ticks SecondsAsTicks(double seconds) {
    return std::chrono::duration_cast<Ticks>(std::chrono::duration<double>(seconds));
}

FileWriteJob QueueWrite(const std::filesystem::path& target, std::deque<std::string>::iterator from,
                        std::deque<std::string>::iterator to, bool append) {
    FileWriteJob job;
    job.target = target;
    job.append = append;
    for (auto it = from; it != to; ++it) job.data.insert(job.data.end(), it->begin(), it->end());
    return job;
}

}  // namespace

AnalyticsUploader::AnalyticsUploader(const AnalyticsSettings& settings,
                                     std::filesystem::path queueFile, Submit submit, UtcTime now)
    : settings_(settings), queueFile_(std::move(queueFile)), submit_(std::move(submit)) {
    bool cut = false;
    size_t dropped = 0;
    lines_ = ReadQueue(ReadQueueFile(queueFile_, cut),
                       static_cast<size_t>(std::max(settings_.uploadQueueLimit, 1)), dropped);
    // An append after an unfinished last line would join onto it and spoil a good event, so the
    // first Poll replaces the file instead.
    if (cut || dropped > 0) {
        Log::Warning("Analytics: {} unreadable or surplus lines of {} were dropped", dropped,
                     QUEUE_FILE_NAME);
        rewrite_ = true;
    }
    // What an earlier run could not send goes at once.
    if (!lines_.empty()) oldestSince_ = now - SecondsAsTicks(settings_.uploadIntervalSeconds);
    nextTryAt_ = now;
}

AnalyticsUploader::~AnalyticsUploader() {
    if (batch_.valid()) batch_.Cancel();
    if (rewrite_ || acceptedUnsaved_ > 0)
        RewriteFile();
    else if (unwritten_ > 0)
        WriteNewLines();
}

std::deque<std::string> AnalyticsUploader::ReadQueue(std::string_view text, size_t limit,
                                                     size_t& dropped) {
    std::deque<std::string> lines;
    dropped = 0;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        const bool whole = end != std::string_view::npos;
        text.remove_prefix(whole ? end + 1 : text.size());
        if (line.empty()) continue;
        // An unfinished last line is dropped even if it parses, and the '{' test is needed because
        // accept also passes arrays and bare numbers.
        if (!whole || line.size() > MAX_LINE_BYTES || line.front() != '{' ||
            !nlohmann::json::accept(line)) {
            ++dropped;
            continue;
        }
        lines.emplace_back(line).push_back('\n');
        if (lines.size() > limit) {
            lines.pop_front();
            ++dropped;
        }
    }
    return lines;
}

void AnalyticsUploader::Add(std::string_view lines) {
    while (!lines.empty()) {
        // Without a newline find gives npos, so size() - 1 takes the rest as one line, completed
        // below.
        const size_t end = std::min(lines.find('\n'), lines.size() - 1);
        lines_.emplace_back(lines.substr(0, end + 1));
        if (lines_.back().back() != '\n') lines_.back().push_back('\n');
        lines.remove_prefix(end + 1);
        ++unwritten_;
    }
}

void AnalyticsUploader::Poll(UtcTime now) {
    if (batch_.done()) FinishBatch(now);
    TrimToLimit();
    // Writing before sending means a line in flight is no longer counted in unwritten_; otherwise
    // FinishBatch could erase lines that WriteNewLines still counts from the back.
    if (rewrite_)
        RewriteFile();
    else if (unwritten_ > 0)
        WriteNewLines();
    // A clock set back must not hold the queue for longer than one longest wait.
    nextTryAt_ = std::min(nextTryAt_, now + SecondsAsTicks(settings_.uploadRetryMaxSeconds));
    // Starts the wait for lines outside the batch, and restarts it when the clock was set back
    // behind the stored time.
    if (lines_.size() > inFlightLines_ && (!oldestSince_ || *oldestSince_ > now))
        oldestSince_ = now;
    if (!batch_.valid() && BatchDue(now)) SendBatch(now);
}

bool AnalyticsUploader::BatchDue(UtcTime now) const {
    if (lines_.empty() || now < nextTryAt_) return false;
    // After a failure the retry time alone decides, so even one waiting line goes out without a
    // full batch.
    if (retrySeconds_ > 0) return true;
    return lines_.size() >= static_cast<size_t>(std::max(settings_.uploadBatchSize, 1)) ||
           (oldestSince_ && now - *oldestSince_ >= SecondsAsTicks(settings_.uploadIntervalSeconds));
}

void AnalyticsUploader::SendBatch(UtcTime now) {
    const size_t count =
        std::min(lines_.size(), static_cast<size_t>(std::max(settings_.uploadBatchSize, 1)));
    HttpRequest request;
    request.method = HttpMethod::Post;
    request.url = settings_.collectorUrl;
    request.headers = {{"Content-Type", "application/x-ndjson"}};
    for (size_t i = 0; i < count; ++i) request.body += lines_[i];
    request.timeoutSeconds = 30;
    request.maxBodyBytes = 64 * 1024;
    batch_ = Platform::http().Send(std::move(request));
    inFlightLines_ = count;
    oldestSince_.reset();
    if (lines_.size() > count) oldestSince_ = now;
}

void AnalyticsUploader::FinishBatch(UtcTime now) {
    const HttpResponse& response = batch_.response();
    if (response.answered() && response.status / 100 == 2) {
        // Lines added since the send sit behind the batch and TrimToLimit skips it, so the front
        // still holds exactly what was sent.
        lines_.erase(lines_.begin(), lines_.begin() + static_cast<std::ptrdiff_t>(inFlightLines_));
        // Draining a long queue rewrites the file every few batches, not after each; a crash
        // in between sends those again.
        acceptedUnsaved_ += inFlightLines_;
        if (lines_.empty() || acceptedUnsaved_ >= REWRITE_AFTER_ACCEPTED) rewrite_ = true;
        retrySeconds_ = 0;
        nextTryAt_ = now;
    } else {
        // With the defaults of 30 and 600 seconds the waits are 30, 60, 120, 240, 480, then 600,
        // as 960 is capped.
        retrySeconds_ = retrySeconds_ == 0 ? settings_.uploadRetrySeconds
                                           : std::min(retrySeconds_ * 2.0,
                                                      double(settings_.uploadRetryMaxSeconds));
        nextTryAt_ = now + SecondsAsTicks(retrySeconds_);
        Log::Warning(
            "Analytics: the collector did not take {} events ({}); trying again in {} s",
            inFlightLines_,
            response.answered() ? "status " + std::to_string(response.status) : response.errorText,
            retrySeconds_);
    }
    inFlightLines_ = 0;
    batch_ = {};
}

void AnalyticsUploader::TrimToLimit() {
    const auto limit = static_cast<size_t>(std::max(settings_.uploadQueueLimit, 1));
    if (lines_.size() <= limit) return;
    // Dropping a tenth more than needed keeps the rewrites of a full queue rare.
    const size_t keep = limit - limit / 10;
    // With a limit of 10000, 10001 lines and 50 in flight, keep is 9000 and 1001 lines go, the
    // 51st to the 1051st. The second bound stops the erase at the end of the queue when the batch
    // alone exceeds keep.
    const size_t drop = std::min(lines_.size() - keep, lines_.size() - inFlightLines_);
    const auto from = lines_.begin() + static_cast<std::ptrdiff_t>(inFlightLines_);
    lines_.erase(from, from + static_cast<std::ptrdiff_t>(drop));
    Log::Warning("Analytics: the upload queue is full; its {} oldest events were dropped", drop);
    rewrite_ = true;
}

void AnalyticsUploader::WriteNewLines() {
    // unwritten_ does not exceed the queue here, since a trim sets rewrite_ and both callers test
    // that first.
    const auto from = lines_.end() - static_cast<std::ptrdiff_t>(unwritten_);
    submit_(QueueWrite(queueFile_, from, lines_.end(), true));
    unwritten_ = 0;
}

void AnalyticsUploader::RewriteFile() {
    submit_(QueueWrite(queueFile_, lines_.begin(), lines_.end(), false));
    rewrite_ = false;
    acceptedUnsaved_ = 0;
    unwritten_ = 0;
}

}  // namespace Engine
