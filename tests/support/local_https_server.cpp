/*
 * Serves scripted HTTPS answers from a background thread and signs its own certificate for the
 * purpose. The constructor writes the certificate to disk, binds a port, starts the thread and
 * returns once the server is running. Requests pass through Dispatch, which records them and picks
 * a handler from the route table. One mutex guards the routes, the record and the stall flag,
 * because tests and server threads use them at the same time.
 */
#include "tests/support/local_https_server.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <chrono>
#include <cstdio>
#include <stdexcept>

namespace Test {

namespace {

void AddExtension(X509* cert, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // The certificate is passed as both issuer and subject because it signs itself.
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (!ext) throw std::runtime_error("test certificate: bad extension");
    // X509_add_ext stores a copy, at the end for -1, so the extension made here must still be
    // freed.
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

}  // namespace

TestCertificate::TestCertificate() {
    key_ = EVP_EC_gen("P-256");
    cert_ = X509_new();
    if (!key_ || !cert_) throw std::runtime_error("test certificate: out of memory");
    // Version numbers count from zero: 2 means X.509 v3, which extensions require.
    X509_set_version(cert_, 2);
    static int serial = 1;
    // These certificates share one issuer name, so a new serial tells apart those made in the same
    // process.
    ASN1_INTEGER_set(X509_get_serialNumber(cert_), serial++);
    // Starting an hour in the past keeps a small clock difference from making the certificate not
    // yet valid.
    X509_gmtime_adj(X509_getm_notBefore(cert_), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert_), 24 * 3600);
    X509_set_pubkey(cert_, key_);
    X509_NAME* name = X509_get_subject_name(cert_);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    X509_set_issuer_name(cert_, name);
    AddExtension(cert_, NID_basic_constraints, "critical,CA:TRUE");
    AddExtension(cert_, NID_key_usage, "critical,digitalSignature,keyCertSign");
    AddExtension(cert_, NID_subject_alt_name, "IP:127.0.0.1");
    // Signing comes last because the signature covers the fields and extensions set above.
    if (X509_sign(cert_, key_, EVP_sha256()) == 0)
        throw std::runtime_error("test certificate: could not sign");
}

TestCertificate::~TestCertificate() {
    X509_free(cert_);
    EVP_PKEY_free(key_);
}

void TestCertificate::WritePem(const std::filesystem::path& file) const {
    FILE* f = std::fopen(file.c_str(), "w");
    if (!f) throw std::runtime_error("test certificate: cannot write " + file.string());
    PEM_write_X509(f, cert_);
    std::fclose(f);
}

LocalHttpsServer::LocalHttpsServer() : caFile_(dir_.path() / "ca.pem") {
    certificate_.WritePem(caFile_);
    server_ = std::make_unique<httplib::SSLServer>(certificate_.cert(), certificate_.key());
    if (!server_->is_valid()) throw std::runtime_error("local https server: bad TLS set-up");
    auto dispatch = [this](const httplib::Request& req, httplib::Response& res) {
        Dispatch(req, res);
    };
    server_->Get(".*", dispatch);
    server_->Post(".*", dispatch);
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("local https server: cannot bind");
    // The port is already bound, so url() is right from here on. The wait below keeps the
    // constructor from returning before the server runs.
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LocalHttpsServer::~LocalHttpsServer() {
    // Must come before stop and join: a handler still waiting in Stalled would keep its thread
    // from finishing.
    ReleaseStalled();
    server_->stop();
    thread_.join();
}

std::string LocalHttpsServer::url(const std::string& path) const {
    return "https://127.0.0.1:" + std::to_string(port_) + path;
}

void LocalHttpsServer::Route(const std::string& path, Handler handler) {
    std::lock_guard lock(mutex_);
    routes_[path] = std::move(handler);
}

std::vector<LocalHttpsServer::Received> LocalHttpsServer::received() const {
    std::lock_guard lock(mutex_);
    return received_;
}

size_t LocalHttpsServer::receivedCount(const std::string& path) const {
    std::lock_guard lock(mutex_);
    size_t n = 0;
    for (const Received& r : received_) n += r.path == path;
    return n;
}

void LocalHttpsServer::Dispatch(const httplib::Request& req, httplib::Response& res) {
    // The handler is copied under the lock and called after it is released. Stalled takes the same
    // mutex and would otherwise deadlock, and Route may replace the entry meanwhile.
    Handler handler;
    {
        std::lock_guard lock(mutex_);
        std::string query;
        // Rebuilt from the parsed parameters, so order and escaping can differ from the request:
        // ?b=2&a=1 may be recorded as a=1&b=2.
        for (const auto& [k, v] : req.params) query += (query.empty() ? "" : "&") + k + "=" + v;
        received_.push_back({req.method, req.path, query, req.headers, req.body});
        if (auto it = routes_.find(req.path); it != routes_.end()) handler = it->second;
    }
    if (handler)
        handler(req, res);
    else
        Answer(404, "no such file")(req, res);
}

LocalHttpsServer::Handler LocalHttpsServer::Answer(int status, std::string body,
                                                   std::string contentType,
                                                   httplib::Headers headers) {
    return [=](const httplib::Request&, httplib::Response& res) {
        res.status = status;
        for (const auto& [k, v] : headers) res.set_header(k, v);
        res.set_content(body, contentType);
    };
}

LocalHttpsServer::Handler LocalHttpsServer::Truncated(std::string body, size_t declared) {
    return [=](const httplib::Request&, httplib::Response& res) {
        // With 10 bytes of body and 100 declared, the first call sends 10 at offset 0 and the
        // second, at offset 10, returns false. The body must not be empty, or the offset would
        // stay 0.
        res.set_content_provider(declared, "application/octet-stream",
                                 [body](size_t offset, size_t, httplib::DataSink& sink) {
                                     if (offset == 0) sink.write(body.data(), body.size());
                                     return offset == 0;  // the second call drops the connection
                                 });
    };
}

LocalHttpsServer::Handler LocalHttpsServer::Stalled() {
    return [this](const httplib::Request&, httplib::Response& res) {
        std::unique_lock lock(mutex_);
        // Waiting gives up the mutex, so other requests are still served. The flag is not reset,
        // so after a release later stalled requests get their 503 at once.
        stallWake_.wait(lock, [this] { return stallReleased_; });
        res.status = 503;
    };
}

void LocalHttpsServer::ReleaseStalled() {
    {
        std::lock_guard lock(mutex_);
        stallReleased_ = true;
    }
    stallWake_.notify_all();
}

bool StepUntilRealTime(TestWorld& world, const std::function<bool()>& pred, double realSeconds) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
    // The condition is tested before the deadline, so one that already holds returns true without
    // stepping the world.
    while (!pred()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        world.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace Test
