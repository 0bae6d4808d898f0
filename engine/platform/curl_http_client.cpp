/*
 * Runs HTTP requests on one background thread and brings the answers back to the thread that
 * polls. Send queues a state object with the trust settings of that moment; the loop in Run turns
 * it into a Transfer, lets libcurl fill in the answer and puts the state on a finished list, which
 * Poll takes over and delivers. Both queues and the stop flag are shared under one mutex, while
 * running transfers belong to the transfer thread until it is joined. Send and Poll also share a
 * list without a lock, so both must be called from the same thread.
 */
#include "engine/platform/curl_http_client.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <thread>

#include "engine/platform/durable_file.h"

namespace Engine {

namespace {

// What a request is verified against, beyond libcurl's defaults.
struct Trust {
    std::string caFile;                              // instead of the system's store
    std::shared_ptr<const std::string> loopbackPem;  // for loopback hosts: store and extra file
};

// One request on the transfer thread.
struct Transfer {
    std::shared_ptr<detail::HttpState> state;
    Trust trust;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    // libcurl writes to this address while the easy handle lives, and the callbacks get a raw
    // pointer to the Transfer, so it must not move; `active` moves only the unique_ptr.
    char errorBuffer[CURL_ERROR_SIZE] = {};
    std::filesystem::path tempPath;  // of the body file, once opened
    int fd = -1;
    bool tooLarge = false;
    std::string fileError;

    HttpResponse& response() { return state->transfer; }
    const HttpRequest& request() const { return state->request; }

    // The easy handle must have left the multi handle by now. A path still set here belongs to a
    // file that was not committed, as after a cancel or a broken connection, and is removed.
    ~Transfer() {
        if (fd >= 0) ::close(fd);
        if (!tempPath.empty()) ::unlink(tempPath.c_str());
        curl_slist_free_all(headers);
        if (easy) curl_easy_cleanup(easy);
    }

    long StatusNow() {
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        return status;
    }

    // The temporary file lies beside the target ("data.bin" is written as "data.bin.download"), so
    // the later rename stays within one folder. O_TRUNC discards what an earlier attempt left.
    bool OpenBodyFile() {
        tempPath = request().bodyFile;
        tempPath += ".download";
        fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd >= 0) return true;
        fileError = "Could not create \"" + tempPath.string() + "\": " + std::strerror(errno);
        tempPath.clear();
        return false;
    }

    // write() may take only a part: of 16384 bytes with 10000 accepted, the next round starts
    // 10000 further on with 6384 left. An interrupted call is repeated.
    bool WriteToFile(const char* data, size_t size) {
        while (size > 0) {
            const ssize_t n = ::write(fd, data, size);
            if (n < 0) {
                if (errno == EINTR) continue;
                fileError =
                    "Could not write \"" + tempPath.string() + "\": " + std::strerror(errno);
                return false;
            }
            data += n;
            size -= static_cast<size_t>(n);
        }
        return true;
    }

    // Integer division picks the 2xx class: 206 gives 2, 404 gives 4. The text of an error answer
    // thus stays in r.body and does not end up in the requested file.
    bool ToFile() { return !request().bodyFile.empty() && StatusNow() / 100 == 2; }

    // Returns the number of bytes taken; a different number makes libcurl stop with a write error.
    // The limit itself is still allowed: with a maximum of 10 and 8 bytes received, 2 more pass
    // and 3 are refused.
    size_t OnBody(const char* data, size_t size) {
        HttpResponse& r = response();
        if (r.bodyBytes + size > request().maxBodyBytes) {
            tooLarge = true;
            return 0;  // aborts the transfer
        }
        r.bodyBytes += size;
        if (!ToFile()) {
            r.body.append(data, size);
            return size;
        }
        if (fd < 0 && fileError.empty() && !OpenBodyFile()) return 0;
        return WriteToFile(data, size) ? size : 0;
    }

    // libcurl hands over one complete line per call, line ending included. The blank line that
    // closes the headers has no colon and is skipped.
    void OnHeaderLine(std::string_view line) {
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
        HttpResponse& r = response();
        if (line.starts_with("HTTP/")) {
            r.headers.clear();  // a new answer (after an interim 1xx)
            return;
        }
        const size_t colon = line.find(':');
        if (colon == std::string_view::npos) return;
        std::string_view value = line.substr(colon + 1);
        while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
            value.remove_prefix(1);
        while (!value.empty() && (value.back() == ' ' || value.back() == '\t'))
            value.remove_suffix(1);
        r.headers.push_back({std::string(line.substr(0, colon)), std::string(value)});
    }

    // The body file goes to its final name only when everything arrived.
    void CommitBodyFile() {
        if (fd < 0 && !OpenBodyFile()) return;  // an empty body is an empty file
        if (::fsync(fd) != 0 || ::close(fd) != 0)
            fileError = "Could not flush \"" + tempPath.string() + "\": " + std::strerror(errno);
        fd = -1;
        if (fileError.empty())
            fileError = RenameDurably(tempPath, request().bodyFile);
        else
            ::unlink(tempPath.c_str());
        tempPath.clear();
    }

    // Committing comes first, because it can still set fileError and so turn a completed transfer
    // into a failed one. The reasons noted by OnBody are tested before the code: its refusal
    // arrives here as a plain write error and would otherwise be reported as Transport.
    void Finish(CURLcode code) {
        HttpResponse& r = response();
        r.status = StatusNow();
        if (code == CURLE_OK && ToFile()) CommitBodyFile();
        if (tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
            r.error = HttpError::TooLarge;
            r.errorText =
                "The answer is larger than " + std::to_string(request().maxBodyBytes) + " bytes";
        } else if (!fileError.empty()) {
            r.error = HttpError::File;
            r.errorText = fileError;
        } else if (code == CURLE_OPERATION_TIMEDOUT) {
            r.error = HttpError::Timeout;
            r.errorText = errorBuffer[0] ? errorBuffer : curl_easy_strerror(code);
        } else if (code != CURLE_OK) {
            r.error = HttpError::Transport;
            r.errorText = errorBuffer[0] ? errorBuffer : curl_easy_strerror(code);
        }
        if (!r.answered()) r.status = 0;
    }
};

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    return static_cast<Transfer*>(user)->OnBody(data, size * count);
}

size_t WriteHeader(char* data, size_t size, size_t count, void* user) {
    static_cast<Transfer*>(user)->OnHeaderLine(std::string_view(data, size * count));
    return size * count;
}

// 2.5 gives 2500. Zero or less gives 0, which libcurl reads as no limit for the whole transfer and
// as its own default for connecting.
long Milliseconds(double seconds) {
    return seconds > 0 ? static_cast<long>(seconds * 1000.0) : 0L;
}

std::unique_ptr<Transfer> MakeTransfer(std::shared_ptr<detail::HttpState> state, Trust trust) {
    auto t = std::make_unique<Transfer>();
    t->state = std::move(state);
    t->trust = std::move(trust);
    const HttpRequest& req = t->request();
    CURL* e = t->easy = curl_easy_init();
    if (!e) return nullptr;
    curl_easy_setopt(e, CURLOPT_URL, req.url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // Keeps libcurl from using signals for timeouts, which does not work in a program with several
    // threads.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorBuffer);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &WriteBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &WriteHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get());
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, Milliseconds(req.timeoutSeconds));
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(req.connectTimeoutSeconds));
    // Less than one byte a second for this long ends the transfer with the timeout code. A value
    // of 0.5 would be cut to 0, which switches the check off, so at least 1 is passed.
    if (req.stallSeconds > 0) {
        curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME,
                         std::max(1L, static_cast<long>(req.stallSeconds)));
    }
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(req.maxBodyBytes));
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    // CAPATH is cleared as well, or a default certificate folder would still be trusted beside the
    // file.
    if (!t->trust.caFile.empty()) {
        curl_easy_setopt(e, CURLOPT_CAINFO, t->trust.caFile.c_str());
        curl_easy_setopt(e, CURLOPT_CAPATH, nullptr);
    } else if (t->trust.loopbackPem && IsLoopbackUrl(req.url)) {
        // Given whole, the bundle holds the system's certificates too (it replaces the file).
        curl_blob blob{const_cast<char*>(t->trust.loopbackPem->data()),
                       t->trust.loopbackPem->size(), CURL_BLOB_COPY};
        curl_easy_setopt(e, CURLOPT_CAINFO_BLOB, &blob);
    }
    if (req.method == HttpMethod::Post) {
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        // Must be set before COPYPOSTFIELDS: without a size libcurl copies up to the first zero
        // byte and would cut a binary body short.
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(req.body.size()));
        curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, req.body.c_str());
        // No "100 Continue" round trip for larger bodies.
        t->headers = curl_slist_append(t->headers, "Expect:");
    }
    for (const HttpHeader& h : req.headers) {
        const std::string line = h.name + ": " + h.value;
        t->headers = curl_slist_append(t->headers, line.c_str());
    }
    // libcurl does not copy this list, so it stays in the Transfer until the destructor frees it.
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
    curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
    return t;
}

}  // namespace

struct CurlHttpClient::Transfers {
    std::mutex mutex;
    std::vector<std::pair<std::shared_ptr<detail::HttpState>, Trust>> incoming;
    std::vector<std::shared_ptr<detail::HttpState>> finished;
    bool stop = false;
    // Set before the thread starts. While the thread runs, the other side may call only
    // curl_multi_wakeup on it.
    CURLM* multi = nullptr;
    std::vector<std::unique_ptr<Transfer>> active;  // transfer thread only
    std::thread thread;

    Transfers() {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        multi = curl_multi_init();
        thread = std::thread([this] { Run(); });
    }

    // The wakeup ends a poll that could otherwise last 100 ms. Only after the join may this thread
    // touch `active`; each easy handle then has to leave the multi handle before its Transfer
    // cleans it up, and the multi handle goes last.
    ~Transfers() {
        {
            std::lock_guard lock(mutex);
            stop = true;
        }
        curl_multi_wakeup(multi);
        thread.join();
        for (auto& t : active) curl_multi_remove_handle(multi, t->easy);
        active.clear();
        curl_multi_cleanup(multi);
    }

    void Hand(std::shared_ptr<detail::HttpState> state) {
        {
            std::lock_guard lock(mutex);
            finished.push_back(std::move(state));
        }
    }

    void StartIncoming() {
        decltype(incoming) taken;
        {
            std::lock_guard lock(mutex);
            taken.swap(incoming);
        }
        for (auto& [state, trust] : taken) {
            if (state->cancel.load(std::memory_order_acquire)) continue;
            std::unique_ptr<Transfer> t = MakeTransfer(state, std::move(trust));
            // A request that cannot start takes the usual way through `finished`, so Poll delivers
            // its error like another answer.
            if (!t || curl_multi_add_handle(multi, t->easy) != CURLM_OK) {
                state->transfer.error = HttpError::Transport;
                state->transfer.errorText = "Could not start the request";
                Hand(state);
                continue;
            }
            active.push_back(std::move(t));
        }
    }

    // Erasing an entry destroys its Transfer and with it the temporary file, so the handle has to
    // leave the multi handle first. No answer is handed over.
    void DropCancelled() {
        std::erase_if(active, [&](const std::unique_ptr<Transfer>& t) {
            if (!t->state->cancel.load(std::memory_order_acquire)) return false;
            curl_multi_remove_handle(multi, t->easy);
            return true;
        });
    }

    void FinishDone() {
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            // Both values are copied first, because the message is no longer valid once the handle
            // is removed.
            CURL* easy = msg->easy_handle;
            const CURLcode code = msg->data.result;
            auto it = std::find_if(active.begin(), active.end(),
                                   [&](const auto& t) { return t->easy == easy; });
            if (it == active.end()) continue;
            curl_multi_remove_handle(multi, easy);
            (*it)->Finish(code);
            // Comes after Finish: from here on the polling thread may read the state.
            Hand((*it)->state);
            active.erase(it);
        }
    }

    // A wakeup sent between StartIncoming and the poll is not lost: libcurl remembers it and the
    // next poll returns at once.
    void Run() {
        for (;;) {
            {
                std::lock_guard lock(mutex);
                if (stop) return;
            }
            StartIncoming();
            DropCancelled();
            int running = 0;
            curl_multi_perform(multi, &running);
            FinishDone();
            // Sends and shutdown wake it; a cancel is noticed within the timeout.
            curl_multi_poll(multi, nullptr, 0, 100, nullptr);
        }
    }
};

CurlHttpClient::CurlHttpClient() : transfers_(std::make_unique<Transfers>()) {}

CurlHttpClient::~CurlHttpClient() = default;

// The trust is copied into the queue here, so a later SetTrustedCaFile or TrustForLoopback leaves
// this request as it was.
HttpTicket CurlHttpClient::Send(HttpRequest request) {
    auto state = std::make_shared<detail::HttpState>();
    state->request = std::move(request);
    {
        std::lock_guard lock(transfers_->mutex);
        transfers_->incoming.emplace_back(state, Trust{caFile_.string(), loopbackTrust_});
    }
    curl_multi_wakeup(transfers_->multi);
    outstanding_.push_back(state);
    return HttpTicket(state);
}

// The lock covers only the swap, so Deliver runs without it and whatever it calls may Send again.
// Delivered entries leave outstanding_ after the loop, which lowers inFlight().
void CurlHttpClient::Poll() {
    if (outstanding_.empty()) return;
    std::vector<std::shared_ptr<detail::HttpState>> finished;
    {
        std::lock_guard lock(transfers_->mutex);
        finished.swap(transfers_->finished);
    }
    for (auto& state : finished) detail::Deliver(*state);
    std::erase_if(outstanding_, [](const auto& s) { return s->delivered; });
}

void CurlHttpClient::SetTrustedCaFile(std::filesystem::path caFile) {
    caFile_ = std::move(caFile);
}

namespace {

bool ReadText(const std::filesystem::path& file, std::string& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

}  // namespace

// On failure the earlier loopback trust stays in force. A file set through SetTrustedCaFile takes
// precedence over this one.
std::string CurlHttpClient::TrustForLoopback(const std::filesystem::path& caFile,
                                             const std::filesystem::path& systemBundle) {
    std::string extra;
    if (!ReadText(caFile, extra)) return "cannot read \"" + caFile.string() + "\"";
    if (extra.find("-----BEGIN CERTIFICATE-----") == std::string::npos)
        return "\"" + caFile.string() + "\" holds no PEM certificate";
    std::string bundle;
    // Without a readable store the loopback server's own file is all there is to trust there.
    if (!systemBundle.empty()) ReadText(systemBundle, bundle);
    // The line break keeps the last END line of a bundle without a final newline apart from the
    // first BEGIN line.
    loopbackTrust_ = std::make_shared<const std::string>(bundle + "\n" + extra);
    return {};
}

std::filesystem::path CurlHttpClient::SystemCaBundle() {
    const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
    return info && info->cainfo ? std::filesystem::path(info->cainfo) : std::filesystem::path();
}

// Uses libcurl's own parser, so the host is judged as a request would see it: "localhost" before
// an @ is only a user name and does not count. The comparison is exact, and a URL that fails to
// parse, such as one without a scheme, is not loopback.
bool IsLoopbackUrl(std::string_view url) {
    CURLU* parsed = curl_url();
    if (!parsed) return false;
    char* host = nullptr;
    bool loopback = false;
    if (curl_url_set(parsed, CURLUPART_URL, std::string(url).c_str(), 0) == CURLUE_OK &&
        curl_url_get(parsed, CURLUPART_HOST, &host, 0) == CURLUE_OK) {
        const std::string_view h(host);
        loopback = h == "127.0.0.1" || h == "[::1]" || h == "localhost";
    }
    curl_free(host);
    curl_url_cleanup(parsed);
    return loopback;
}

}  // namespace Engine
