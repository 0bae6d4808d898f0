/*
 * Carries an HTTP result from transfer to ticket and supplies a fake client that is answered by
 * hand. An answer first rests in the state's `transfer`; Poll, run from EarlyUpdate, moves it to
 * `response` through Deliver. The `delivered` flag makes the first outcome final, whether that is
 * an answer or a cancellation.
 */
#include "engine/platform/http_client.h"

#include <algorithm>
#include <cctype>

#include "engine/platform/platform_services.h"

namespace Engine {

const char* ToString(HttpError error) {
    switch (error) {
        case HttpError::None:
            return "none";
        case HttpError::Transport:
            return "transport";
        case HttpError::Timeout:
            return "timeout";
        case HttpError::TooLarge:
            return "too large";
        case HttpError::Cancelled:
            return "cancelled";
        case HttpError::File:
            return "file";
    }
    return "unknown";
}

namespace {
bool EqualsNoCase(std::string_view a, std::string_view b) {
    // The size test also keeps std::equal from reading past the end of b. The casts matter because
    // tolower is undefined for negative char values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}
}  // namespace

// Answers the first match when a name occurs twice. The pointer refers into this response's
// headers and lives no longer than they do.
const std::string* HttpResponse::header(std::string_view name) const {
    for (const HttpHeader& h : headers)
        if (EqualsNoCase(h.name, name)) return &h.value;
    return nullptr;
}

// The ticket gets its Cancelled response at once, without waiting for the transfer to stop; an
// answer arriving later is dropped by Deliver. An empty or already delivered ticket is left as it
// is.
void HttpTicket::Cancel() {
    if (!state_ || state_->delivered) return;
    state_->cancel.store(true, std::memory_order_release);
    state_->response = HttpResponse{};
    state_->response.error = HttpError::Cancelled;
    state_->response.errorText = "Cancelled";
    state_->delivered = true;
}

void detail::Deliver(HttpState& state) {
    // Without this, a late answer would overwrite a cancellation, and a second call would move
    // from an emptied transfer.
    if (state.delivered) return;
    state.response = std::move(state.transfer);
    state.delivered = true;
}

void HttpPollSystem::EarlyUpdate() {
    Platform::http().Poll();
}

bool IsHttpsUrl(std::string_view url) {
    constexpr std::string_view scheme = "https://";
    // Requiring more than the 8 characters of the scheme makes the host index below valid.
    if (url.size() <= scheme.size() || !EqualsNoCase(url.substr(0, scheme.size()), scheme))
        return false;
    const char host = url[scheme.size()];
    if (host == '/' || host == '?' || host == '#' || host == '@' || host == ':') return false;
    // Refuses spaces, control characters and DEL anywhere in the URL. The cast keeps bytes from
    // 0x80 up from counting as negative and being refused too.
    return std::none_of(url.begin(), url.end(),
                        [](char c) { return static_cast<unsigned char>(c) <= 0x20 || c == 0x7f; });
}

HttpTicket FakeHttpClient::Send(HttpRequest request) {
    auto state = std::make_shared<detail::HttpState>();
    state->request = std::move(request);
    sent_.emplace_back(state);
    return sent_.back();
}

void FakeHttpClient::Poll() {
    // A state cancelled after Respond is still in this list; Deliver skips it.
    for (auto& state : finished_) detail::Deliver(*state);
    finished_.clear();
}

size_t FakeHttpClient::inFlight() const {
    return static_cast<size_t>(
        std::count_if(sent_.begin(), sent_.end(), [](const HttpTicket& t) { return !t.done(); }));
}

// Unlike inFlight, this also leaves out tickets whose answer is waiting for Poll.
std::vector<HttpTicket> FakeHttpClient::pending() const {
    std::vector<HttpTicket> out;
    for (const HttpTicket& t : sent_) {
        const bool answered = std::any_of(finished_.begin(), finished_.end(),
                                          [&](const auto& s) { return s == t.state_; });
        if (!t.done() && !answered) out.push_back(t);
    }
    return out;
}

// Nothing reaches the ticket until Poll. Of two answers given before it, the later wins: it
// replaces `transfer`, and the second queue entry delivers nothing.
void FakeHttpClient::Respond(const HttpTicket& ticket, HttpResponse response) {
    if (!ticket.state_ || ticket.state_->delivered) return;
    ticket.state_->transfer = std::move(response);
    finished_.push_back(ticket.state_);
}

HttpResponse FakeHttpClient::Answer(long status, std::string body,
                                    std::vector<HttpHeader> headers) {
    HttpResponse r;
    r.status = status;
    // Taken before the body is moved away.
    r.bodyBytes = body.size();
    r.body = std::move(body);
    r.headers = std::move(headers);
    return r;
}

HttpResponse FakeHttpClient::Failure(HttpError error, std::string text) {
    HttpResponse r;
    r.error = error;
    r.errorText = std::move(text);
    return r;
}

}  // namespace Engine
