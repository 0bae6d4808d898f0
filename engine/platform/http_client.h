#pragma once
// HTTP requests that never hold up a frame. The main thread sends a request and keeps its
// ticket; the transfer runs elsewhere (a libcurl transfer thread in CurlHttpClient), and the
// frame loop polls the client once per frame, which is when finished answers become visible:
// every reader in a frame sees the same state. FakeHttpClient answers by hand, for tests.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/world.h"

namespace Engine {

struct HttpHeader {
    std::string name;
    std::string value;
    bool operator==(const HttpHeader&) const = default;
};

enum class HttpMethod { Get, Post };

struct HttpRequest {
    HttpMethod method = HttpMethod::Get;
    std::string url;
    std::vector<HttpHeader> headers;
    std::string body;  // sent with POST
    // The whole transfer, connection included; 0 for no limit.
    double timeoutSeconds = 60.0;
    double connectTimeoutSeconds = 15.0;
    // A transfer that receives nothing for this long is given up.
    double stallSeconds = 20.0;
    // Larger answers are refused (a declared length at once, else as soon as it is passed).
    uint64_t maxBodyBytes = 1024 * 1024;
    // When set, a 2xx body is streamed to a temporary file beside this path and renamed over it
    // only once complete and within the limit; other answers keep their body in memory.
    std::filesystem::path bodyFile;
};

enum class HttpError {
    None,       // an HTTP answer arrived (any status)
    Transport,  // no answer: refused, reset, truncated, bad certificate...
    Timeout,
    TooLarge,
    Cancelled,
    File,  // the body could not be written to its file
};
const char* ToString(HttpError error);

struct HttpResponse {
    HttpError error = HttpError::None;
    std::string errorText;  // the transport's words, empty when an answer arrived
    long status = 0;        // 0 without an answer
    std::vector<HttpHeader> headers;
    std::string body;  // empty when it went to the body file
    uint64_t bodyBytes = 0;

    bool answered() const { return error == HttpError::None; }
    // First header of that name, compared without case; nullptr when absent.
    const std::string* header(std::string_view name) const;
};

namespace detail {
struct HttpState {
    HttpRequest request;
    HttpResponse transfer;            // written by the transfer side until it hands the state back
    std::atomic<bool> cancel{false};  // asked by the main thread, read by the transfer side
    // Main thread only: the answer as delivered by a poll or a cancel.
    HttpResponse response;
    bool delivered = false;
};
// Main thread: moves a finished transfer's answer into view, unless a cancel came first.
void Deliver(HttpState& state);
}  // namespace detail

// The main thread's handle on one request. Copies share the request.
class HttpTicket {
  public:
    HttpTicket() = default;
    explicit HttpTicket(std::shared_ptr<detail::HttpState> state) : state_(std::move(state)) {}

    bool valid() const { return state_ != nullptr; }
    // Finished and seen by the client's last poll.
    bool done() const { return state_ && state_->delivered; }
    // Only once done().
    const HttpResponse& response() const { return state_->response; }
    const HttpRequest& request() const { return state_->request; }
    // Gives the transfer up: unless already done, the ticket is done at once with
    // HttpError::Cancelled, and a body file is left untouched.
    void Cancel();

  private:
    friend class FakeHttpClient;
    std::shared_ptr<detail::HttpState> state_;
};

class HttpClient {
  public:
    virtual ~HttpClient() = default;
    virtual HttpTicket Send(HttpRequest request) = 0;
    // Called once per frame by the frame loop: makes finished answers visible.
    virtual void Poll() = 0;
    // Requests sent and not yet delivered.
    virtual size_t inFlight() const = 0;
};

// Polls the platform's client once per frame, before the components' updates. Platform::http()
// adds it to the current world, so any world that uses the client polls it.
class HttpPollSystem final : public System {
  public:
    void EarlyUpdate() override;
};

// Whether `url` starts with "https://" and has a host: the only addresses that downloads, store
// pages and catalogues may use.
bool IsHttpsUrl(std::string_view url);

// Test double: records each request and answers only when told to.
class FakeHttpClient final : public HttpClient {
  public:
    HttpTicket Send(HttpRequest request) override;
    void Poll() override;
    size_t inFlight() const override;

    // Every request sent, oldest first.
    const std::vector<HttpTicket>& sent() const { return sent_; }
    // Requests neither answered nor cancelled.
    std::vector<HttpTicket> pending() const;
    // Finishes a request; visible at the next poll.
    void Respond(const HttpTicket& ticket, HttpResponse response);
    // Convenience answers.
    static HttpResponse Answer(long status, std::string body = {},
                               std::vector<HttpHeader> headers = {});
    static HttpResponse Failure(HttpError error = HttpError::Transport,
                                std::string text = "Could not connect to server");

  private:
    std::vector<HttpTicket> sent_;
    std::vector<std::shared_ptr<detail::HttpState>> finished_;
};

}  // namespace Engine
