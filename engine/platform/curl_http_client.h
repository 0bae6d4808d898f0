#pragma once
// The desktop's HTTP client: libcurl's multi interface driven by one transfer thread, so TLS,
// sockets and body files never cost the main thread anything but the per-frame poll that
// hands finished answers over. Certificates are verified against the system's store; only
// HTTP and HTTPS are spoken and redirects are not followed (a 3xx is an answer like another).
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/http_client.h"

namespace Engine {

class CurlHttpClient final : public HttpClient {
  public:
    CurlHttpClient();
    // Gives up the transfers still running.
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    HttpTicket Send(HttpRequest request) override;
    void Poll() override;
    size_t inFlight() const override { return outstanding_.size(); }

    // Trusts only the certificates in this PEM file instead of the system's store, for
    // requests sent from now on: tests use it for their local server's own certificate.
    void SetTrustedCaFile(std::filesystem::path caFile);
    // Also trusts the certificates in this PEM file, besides the system's store, but only for
    // requests to a loopback host sent from now on: a test server the game is pointed at must
    // never lend its trust to any other address. Answers why the file cannot be used, empty
    // when it is taken. `systemBundle` is the store it adds to (tests name their own).
    std::string TrustForLoopback(const std::filesystem::path& caFile,
                                 const std::filesystem::path& systemBundle = SystemCaBundle());
    // The PEM bundle libcurl verifies against by default (empty when it was built without).
    static std::filesystem::path SystemCaBundle();

    struct Transfers;

  private:
    std::unique_ptr<Transfers> transfers_;
    std::filesystem::path caFile_;
    std::shared_ptr<const std::string> loopbackTrust_;  // the system's store and the extra file
    std::vector<std::shared_ptr<detail::HttpState>> outstanding_;  // sent, not yet delivered
};

// Whether the URL's host, as libcurl reads it, is 127.0.0.1, ::1 or localhost.
bool IsLoopbackUrl(std::string_view url);

}  // namespace Engine
