#pragma once
// The desktop's HTTP client: libcurl's multi interface driven by one transfer thread, so TLS,
// sockets and body files never cost the main thread anything but the per-frame poll that
// hands finished answers over. Certificates are verified against the system's store; only
// HTTP and HTTPS are spoken and redirects are not followed (a 3xx is an answer like another).
#include <filesystem>
#include <memory>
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

    struct Transfers;

  private:
    std::unique_ptr<Transfers> transfers_;
    std::filesystem::path caFile_;
    std::vector<std::shared_ptr<detail::HttpState>> outstanding_;  // sent, not yet delivered
};

}  // namespace Engine
