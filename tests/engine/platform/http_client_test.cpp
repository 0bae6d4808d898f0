/*
 * Tests the HTTP client over real TLS against servers on this machine. A request goes out through
 * the platform's client and returns a ticket; stepping the world polls the client, and that is
 * when an answer shows up on the ticket. Clients that are not in the platform slot must be polled
 * by hand in the waiting loop. The tests tell apart an HTTP answer of whatever status from a
 * transfer that failed, and the end covers the fake client and the URL checks.
 */
#include "engine/platform/http_client.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/platform/curl_http_client.h"
#include "engine/platform/platform_services.h"
#include "tests/support/file_contents.h"
#include "tests/support/local_https_server.h"
#include "tests/support/test_world.h"

namespace {

using Engine::HttpError;
using Engine::HttpRequest;
using Engine::HttpResponse;
using Engine::HttpTicket;
using ::Test::LocalHttpsServer;
using ::Test::ReadAll;

// Members are destroyed in reverse order, so the client goes before the server it talks to, and
// the world goes last.
class HttpClientTest : public ::testing::Test {
  protected:
    HttpClientTest() {
        client.SetTrustedCaFile(server.caFile());
        Engine::Platform::SetHttp(&client);
    }
    // The slot must be cleared here, since the client it points to is destroyed right after this
    // body.
    ~HttpClientTest() override { Engine::Platform::SetHttp(nullptr); }

    // Any url already in the request is overwritten with the server's address for this path.
    HttpTicket Get(const std::string& path, HttpRequest req = {}) {
        req.url = server.url(path);
        return Engine::Platform::http().Send(std::move(req));
    }
    // Steps frames against the real clock, because the answer comes over a real socket. Running
    // out of time is recorded as a failure that names the url, and the test carries on.
    HttpResponse Await(const HttpTicket& t) {
        EXPECT_TRUE(::Test::StepUntilRealTime(world, [&] { return t.done(); })) << t.request().url;
        return t.response();
    }

    ::Test::TestWorld world;
    LocalHttpsServer server;
    Engine::CurlHttpClient client;
};

TEST_F(HttpClientTest, GetSendsHeadersAndReadsTheAnswer) {
    server.Route("/hello", [](const httplib::Request& req, httplib::Response& res) {
        res.status = 200;
        res.set_header("ETag", "\"v7\"");
        res.set_content("hi " + req.get_header_value("X-Who"), "text/plain");
    });
    HttpRequest req;
    req.headers = {{"X-Who", "racer"}};
    HttpTicket t = Get("/hello", req);
    EXPECT_FALSE(t.done());  // answers appear only through a frame's poll
    EXPECT_EQ(client.inFlight(), 1u);

    const HttpResponse r = Await(t);
    EXPECT_TRUE(r.answered()) << r.errorText;
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, "hi racer");
    ASSERT_NE(r.header("etag"), nullptr);
    // Header names are matched without regard to case, and a header that was not sent gives null
    // instead of an empty string.
    EXPECT_EQ(*r.header("ETAG"), "\"v7\"");
    EXPECT_EQ(r.header("X-Missing"), nullptr);
    EXPECT_EQ(client.inFlight(), 0u);
}

TEST_F(HttpClientTest, PostCarriesItsBodyAndHeaders) {
    server.Route("/collect", LocalHttpsServer::Answer(204, ""));
    HttpRequest req;
    req.method = Engine::HttpMethod::Post;
    req.body = std::string(5000, 'x') + "end";
    req.headers = {{"Content-Type", "application/json"}, {"Authorization", "t0ken"}};
    const HttpResponse r = Await(Get("/collect", req));
    EXPECT_EQ(r.status, 204);
    const auto got = server.received();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].method, "POST");
    EXPECT_EQ(got[0].body, req.body);
    EXPECT_EQ(got[0].headers.find("Authorization")->second, "t0ken");
}

TEST_F(HttpClientTest, FaultsAreReportedAsTheirKind) {
    // A 404 or 500 is a complete answer: error stays None and the status and body are handed over.
    // The other routes end without a usable answer.
    server.Route("/missing", LocalHttpsServer::Answer(404, "gone"));
    server.Route("/broken", LocalHttpsServer::Answer(500, "oops"));
    server.Route("/short", LocalHttpsServer::Truncated("abc", 1000));
    server.Route("/big", LocalHttpsServer::Answer(200, std::string(2000, 'b')));
    // A chunked answer announces no length, so the limit can only be noticed while the parts
    // arrive: four parts of 500 bytes pass the limit of 1000. The /big route sends its 2000 bytes
    // with a length up front.
    server.Route("/big-chunked", [](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider("text/plain", [](size_t, httplib::DataSink& sink) {
            const std::string part(500, 'c');
            for (int i = 0; i < 4; ++i) sink.write(part.data(), part.size());
            sink.done();
            return true;
        });
    });
    server.Route("/stall", server.Stalled());
    struct Case {
        const char* path;
        HttpError error;
        long status;
        const char* body;
    };
    const Case cases[] = {
        {"/missing", HttpError::None, 404, "gone"},   {"/broken", HttpError::None, 500, "oops"},
        {"/short", HttpError::Transport, 0, ""},      {"/big", HttpError::TooLarge, 0, ""},
        {"/big-chunked", HttpError::TooLarge, 0, ""}, {"/stall", HttpError::Timeout, 0, ""},
    };
    // All requests are sent before the first wait, so the one-second stall runs alongside the
    // other transfers.
    std::vector<HttpTicket> tickets;
    for (const Case& c : cases) {
        HttpRequest req;
        req.maxBodyBytes = 1000;
        req.stallSeconds = 1;
        tickets.push_back(Get(c.path, req));
    }
    for (size_t i = 0; i < tickets.size(); ++i) {
        const HttpResponse r = Await(tickets[i]);
        SCOPED_TRACE(cases[i].path);
        EXPECT_EQ(r.error, cases[i].error) << r.errorText;
        // For a failed transfer the status must be 0 even if the server had already sent 200, so a
        // caller cannot mistake a partial answer for a success.
        EXPECT_EQ(r.status, cases[i].status);
        if (cases[i].error == HttpError::None)
            EXPECT_EQ(r.body, cases[i].body);
        else
            EXPECT_FALSE(r.errorText.empty());
    }
}

TEST_F(HttpClientTest, UntrustedCertificatesFail) {
    server.Route("/hello", LocalHttpsServer::Answer(200, "hi"));
    LocalHttpsServer other;  // its own certificate, which the client does not trust
    other.Route("/hello", LocalHttpsServer::Answer(200, "hi"));
    Engine::CurlHttpClient systemTrust;  // the system's store knows neither

    HttpRequest a;
    a.url = other.url("/hello");
    HttpRequest b;
    b.url = server.url("/hello");
    for (HttpTicket t : {Engine::Platform::http().Send(a), systemTrust.Send(b)}) {
        // The step polls the client in the platform slot, and systemTrust is not there, so it is
        // polled by hand.
        ASSERT_TRUE(::Test::StepUntilRealTime(world, [&] {
            systemTrust.Poll();
            return t.done();
        }));
        EXPECT_EQ(t.response().error, HttpError::Transport);
        EXPECT_EQ(t.response().status, 0);
    }
    // The refusal comes during the TLS handshake, before any request is sent, so neither server
    // has seen one.
    EXPECT_EQ(other.receivedCount("/hello") + server.receivedCount("/hello"), 0u);
}

// A test server's file is trusted besides the store it adds to (here another server's
// certificate stands for the system's store), never instead of it.
TEST_F(HttpClientTest, ALoopbackTrustFileAddsToTheStore) {
    LocalHttpsServer extra;
    LocalHttpsServer stranger;  // neither in the store nor in the extra file
    for (LocalHttpsServer* s : {&server, &extra, &stranger})
        s->Route("/hello", LocalHttpsServer::Answer(200, "hi"));
    Engine::CurlHttpClient both;
    // The first file is the addition and the second stands for the base store; an empty string
    // means both were accepted.
    EXPECT_EQ(both.TrustForLoopback(extra.caFile(), server.caFile()), "");
    // One client meets all three servers: the one in the store and the one in the extra file are
    // answered, the third is refused. Were the extra file to replace the store, the first would
    // fail.
    for (auto [s, trusted] : {std::pair{&server, true}, {&extra, true}, {&stranger, false}}) {
        HttpRequest req;
        req.url = s->url("/hello");
        HttpTicket t = both.Send(req);
        ASSERT_TRUE(::Test::StepUntilRealTime(world, [&] {
            both.Poll();
            return t.done();
        }));
        EXPECT_EQ(t.response().answered(), trusted) << req.url << t.response().errorText;
    }
    EXPECT_EQ(stranger.receivedCount("/hello"), 0u);

    const std::filesystem::path notPem = world.dataDir() / "not.pem";
    std::ofstream(notPem) << "hello";
    // A file that holds no certificate and a file that does not exist are both refused with a
    // reason.
    for (const auto& file : {notPem, world.dataDir() / "missing.pem"})
        EXPECT_NE(both.TrustForLoopback(file, server.caFile()), "") << file;
}

TEST_F(HttpClientTest, BodyFileIsReplacedOnlyByACompleteSuccess) {
    const std::string big(3000, 'v');
    server.Route("/ok", LocalHttpsServer::Answer(200, "fresh video"));
    server.Route("/missing", LocalHttpsServer::Answer(404, "not here"));
    server.Route("/short", LocalHttpsServer::Truncated("half", 100));
    server.Route("/big", LocalHttpsServer::Answer(200, big));
    const auto file = world.dataDir() / "clip.mp4";
    // The old contents are put back before each path, so each outcome is judged alone. The /big
    // answer has 3000 bytes against a limit of 1000.
    for (const char* path : {"/missing", "/short", "/big", "/ok"}) {
        SCOPED_TRACE(path);
        { std::ofstream(file, std::ios::binary) << "old video"; }
        HttpRequest req;
        req.bodyFile = file;
        req.maxBodyBytes = 1000;
        const HttpResponse r = Await(Get(path, req));
        const bool ok = std::string(path) == "/ok";
        EXPECT_EQ(ReadAll(file), ok ? "fresh video" : "old video");
        // A successful body goes to the file and leaves r.body empty. The text of a 404 goes to
        // r.body instead, so the caller can read it without losing the old file.
        EXPECT_EQ(r.body, std::string(path) == "/missing" ? "not here" : "");
        // The partial download sits beside the target under this suffix and must be gone after
        // success and failure alike.
        EXPECT_FALSE(std::filesystem::exists(file.string() + ".download"));
    }
}

TEST_F(HttpClientTest, CancelEndsATicketAtOnce) {
    server.Route("/stall", server.Stalled());
    HttpTicket t = Get("/stall");
    // Waits until the server has the request, so that the cancel hits a transfer in progress and
    // not one still connecting.
    ASSERT_TRUE(
        ::Test::StepUntilRealTime(world, [&] { return server.receivedCount("/stall") == 1; }));
    t.Cancel();
    // The ticket is done without a poll, but the transfer is counted as gone only after the next
    // frame's poll, hence the step before inFlight is checked.
    EXPECT_TRUE(t.done());
    EXPECT_EQ(t.response().error, HttpError::Cancelled);
    world.Step();
    EXPECT_EQ(client.inFlight(), 0u);
}

TEST_F(HttpClientTest, TenTransfersInFlightAllArrive) {
    server.Route("/n", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content(req.get_param_value("i"), "text/plain");
    });
    std::vector<HttpTicket> tickets;
    for (int i = 0; i < 10; ++i) tickets.push_back(Get("/n?i=" + std::to_string(i)));
    // Exactly ten, because no transfer can finish before a poll and none has run yet.
    EXPECT_EQ(client.inFlight(), 10u);
    // Waiting for one ticket moves all transfers along, so later ones may already be done. Each
    // body must match its own index, which shows that answers are not mixed up.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(Await(tickets[i]).body, std::to_string(i));
}

TEST(FakeHttpClient, AnswersAtTheNextPollAndHonoursCancel) {
    Engine::FakeHttpClient fake;
    HttpRequest req;
    req.url = "https://example.invalid/a";
    HttpTicket a = fake.Send(req);
    HttpTicket b = fake.Send(req);
    EXPECT_EQ(fake.pending().size(), 2u);
    // Respond takes the request off the pending list at once but holds the answer back until Poll,
    // like the real client, whose answers appear at a frame's poll.
    fake.Respond(a, Engine::FakeHttpClient::Answer(200, "body"));
    EXPECT_FALSE(a.done());
    EXPECT_EQ(fake.pending().size(), 1u);
    b.Cancel();
    // An answer that arrives after the cancel is dropped; the ticket keeps Cancelled.
    fake.Respond(b, Engine::FakeHttpClient::Answer(200, "late"));
    fake.Poll();
    EXPECT_EQ(a.response().body, "body");
    EXPECT_EQ(b.response().error, HttpError::Cancelled);
    EXPECT_EQ(fake.inFlight(), 0u);
}

TEST(HttpsUrl, OnlyHttpsWithAHost) {
    // The scheme is accepted in any case.
    for (const char* good : {"https://cdn.example.com/ads/", "HTTPS://a.b/c?x=1"})
        EXPECT_TRUE(Engine::IsHttpsUrl(good)) << good;
    // Refused are other schemes, an empty host, and spaces or line breaks, including a space
    // before the scheme.
    for (const char* bad : {"", "http://a.b/", "https://", "https:///x", "file:///etc/passwd",
                            "https://a b/", "ftp://a/", "https://a/\n", " https://a/"})
        EXPECT_FALSE(Engine::IsHttpsUrl(bad)) << bad;
}

TEST(LoopbackUrl, OnlyTheLoopbackHostsAsLibcurlReadsThem) {
    for (const char* yes : {"https://127.0.0.1:8443/configs", "https://localhost/x",
                            "https://[::1]:9/", "https://user@127.0.0.1/"})
        EXPECT_TRUE(Engine::IsLoopbackUrl(yes)) << yes;
    // The whole host has to match. A loopback name as a prefix, as the user part before @, in the
    // path or in the query does not make the url local.
    for (const char* no : {"", "https://127.0.0.1.example.com/", "https://localhost.example.com/",
                           "https://127.0.0.1@example.com/", "https://example.com/127.0.0.1",
                           "https://10.0.0.1/", "https://example.com?h=localhost", "not a url"})
        EXPECT_FALSE(Engine::IsLoopbackUrl(no)) << no;
}

}  // namespace
