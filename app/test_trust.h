#pragma once
// --test-ca: a local test server's certificate, trusted for one run besides the system's store.
// The run is refused unless every address the game is set to reach is a loopback one, and the
// client lends the extra trust to loopback hosts only (a catalogue may name other addresses).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class CurlHttpClient;
}

namespace Racer {

// The addresses the start scene's managers are set to reach: the cross-promotion catalogue
// (`marqueeEndpoint` when given, else its configured ones) and default video prefix, the
// analytics collector and remote values, and the connectivity probes.
std::vector<std::string> ConfiguredEndpoints(std::string_view scene,
                                             const std::string& marqueeEndpoint);

// The run's HTTP client while it trusts a test certificate.
class TestTrust {
  public:
    TestTrust();
    // Puts the platform's own client back.
    ~TestTrust();
    TestTrust(const TestTrust&) = delete;
    TestTrust& operator=(const TestTrust&) = delete;

    // Installs a client that also trusts `caFile` for loopback hosts; false, with the reason
    // on stderr, when the file cannot be used or an endpoint is not a loopback address.
    bool Install(const std::string& caFile, const std::vector<std::string>& endpoints);

  private:
    std::unique_ptr<Engine::CurlHttpClient> client_;
};

}  // namespace Racer
