#pragma once
// An HTTPS server on 127.0.0.1 for tests, with a certificate made for it at start-up (its own
// CA file for the client to trust) and faults on command. Routes may be changed while it runs;
// every request it receives is recorded.
#include <httplib.h>

#include <condition_variable>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/test_world.h"

namespace Test {

// A self-signed certificate for the IP address 127.0.0.1 with its key (EC P-256).
class TestCertificate {
  public:
    TestCertificate();
    ~TestCertificate();
    TestCertificate(const TestCertificate&) = delete;
    TestCertificate& operator=(const TestCertificate&) = delete;
    X509* cert() const { return cert_; }
    EVP_PKEY* key() const { return key_; }
    // Writes the certificate as PEM: the file a client trusts.
    void WritePem(const std::filesystem::path& file) const;

  private:
    X509* cert_ = nullptr;
    EVP_PKEY* key_ = nullptr;
};

class LocalHttpsServer {
  public:
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;
    struct Received {
        std::string method;
        std::string path;  // without the query
        std::string query;
        httplib::Headers headers;
        std::string body;
    };

    LocalHttpsServer();
    // Releases stalled answers, then stops.
    ~LocalHttpsServer();

    int port() const { return port_; }
    // "https://127.0.0.1:PORT" + path.
    std::string url(const std::string& path) const;
    // The PEM file with this server's certificate.
    const std::filesystem::path& caFile() const { return caFile_; }

    // Answers GET and POST requests for the exact path; a path without a route answers 404.
    void Route(const std::string& path, Handler handler);
    std::vector<Received> received() const;
    size_t receivedCount(const std::string& path) const;

    // Ready-made answers.
    static Handler Answer(int status, std::string body, std::string contentType = "text/plain",
                          httplib::Headers headers = {});
    // Declares `declared` bytes, sends `body` (shorter) and drops the connection.
    static Handler Truncated(std::string body, size_t declared);
    // Sends nothing until the server stops or ReleaseStalled() is called.
    Handler Stalled();
    void ReleaseStalled();

  private:
    void Dispatch(const httplib::Request& req, httplib::Response& res);

    TempDir dir_;
    std::filesystem::path caFile_;
    TestCertificate certificate_;
    std::unique_ptr<httplib::SSLServer> server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::map<std::string, Handler> routes_;
    std::vector<Received> received_;
    std::condition_variable stallWake_;
    bool stallReleased_ = false;
};

// Steps frames (about one per real millisecond) until pred holds or realSeconds of real time
// passed: for answers from a real server, which arrive in real time whatever the world's clock.
bool StepUntilRealTime(TestWorld& world, const std::function<bool()>& pred,
                       double realSeconds = 10.0);

}  // namespace Test
