/*
 * Runs the analytics upload against a local HTTPS server through a real HTTP client, covering
 * batching, retries, the queue file that carries unsent events to the next run, and remote values
 * fetched from an endpoint. Two kinds of time are in play: the network needs real time, so tests
 * step the world until the server has answered, while upload intervals and retry waits follow a
 * local clock that tests advance by hand. The last two tests use no server: one checks which
 * collector addresses are refused, the other how the queue file is read.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/platform/curl_http_client.h"
#include "engine/platform/platform.h"
#include "engine/platform/remote_config_document.h"
#include "tests/support/local_https_server.h"
#include "tests/support/manual_file_writer.h"
#include "tests/support/test_world.h"

namespace {

using Engine::AnalyticsEvent;
using Engine::AnalyticsFacility;
using Engine::AnalyticsUploader;
using ::Test::LocalHttpsServer;
using Names = std::vector<std::string>;
using namespace std::chrono_literals;

// Returns the raw lines without parsing them, so it can count lines whatever they hold.
std::vector<std::string> FileLines(const std::filesystem::path& p) {
    std::vector<std::string> lines;
    std::ifstream in(p);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The event names of each batch the collector received, in order.
std::vector<Names> Batches(const LocalHttpsServer& server) {
    std::vector<Names> batches;
    for (const auto& got : server.received()) {
        // The same server also answers other paths, such as the remote values, and those requests
        // are not batches.
        if (got.path != "/collect") continue;
        EXPECT_EQ(got.method, "POST");
        EXPECT_EQ(got.headers.find("Content-Type")->second, "application/x-ndjson");
        Names names;
        // The body is newline-delimited JSON, one event object to a line, so it is split first and
        // each line parsed on its own.
        for (const std::string& line : Lines(got.body))
            names.push_back(nlohmann::json::parse(line).at("name").get<std::string>());
        batches.push_back(names);
    }
    return batches;
}

// Names run from E<from> up to E<from + count - 1>: from 3 with count 1 sends only E3.
void SendEvents(AnalyticsFacility& analytics, int from, int count) {
    for (int i = from; i < from + count; ++i)
        analytics.Send(AnalyticsEvent::Design("E" + std::to_string(i), 1.0f));
}

// A facility installed as the platform's, talking to a local collector through a real client;
// the world's frames poll both, and the local clock moves only when a test says so.
class AnalyticsUploadTest : public ::testing::Test {
  protected:
    AnalyticsUploadTest() {
        // The server's certificate comes from its own authority, so the client has to be told to
        // accept that one before the first request.
        client.SetTrustedCaFile(server.caFile());
        Engine::Platform::SetHttp(&client);
        Engine::Platform::SetLocalClock(&clock);
    }
    ~AnalyticsUploadTest() override {
        // The facility must go first, while the clock and the client it may use are still
        // installed.
        Stop();
        Engine::Platform::SetLocalClock(nullptr);
        Engine::Platform::SetHttp(nullptr);
    }

    void Start(Engine::AnalyticsSettings settings) {
        analytics = std::make_unique<AnalyticsFacility>(&writer);
        // Installed before Initialize, so the facility is already the platform's when it starts
        // up.
        Engine::Platform::SetAnalytics(analytics.get());
        analytics->Initialize(settings);
    }
    // The game's end: the facility hands its last writes over.
    void Stop() {
        // The slot is cleared before the facility is destroyed, so the platform never holds a
        // dangling pointer. CompleteAll comes last because the destructor itself submits writes.
        Engine::Platform::SetAnalytics(nullptr);
        analytics.reset();
        writer.CompleteAll();
    }

    Engine::AnalyticsSettings Collecting(int batchSize) const {
        Engine::AnalyticsSettings s;
        s.collectorUrl = server.url("/collect");
        s.uploadBatchSize = batchSize;
        s.uploadIntervalSeconds = 20;
        s.uploadRetrySeconds = 30;
        s.uploadRetryMaxSeconds = 600;
        return s;
    }

    // Steps until the server has answered `requests` in all and the facility has seen it.
    bool Answered(size_t requests) {
        const bool ok = ::Test::StepUntilRealTime(world, [&] {
            // The count must match exactly: one request too many makes this fail just as one too
            // few does. The count covers the whole test, including requests made before a restart.
            return server.receivedCount("/collect") == requests && client.inFlight() == 0;
        });
        world.Step(2);
        return ok;
    }

    std::filesystem::path QueueFile() const {
        return world.dataDir() / AnalyticsUploader::QUEUE_FILE_NAME;
    }
    // Moves only the fake clock, so a wait of minutes costs the test no real time.
    void Advance(std::chrono::seconds by) { clock.Advance(by); }

    ::Test::TestWorld world;
    ::Test::ManualFileWriter writer;
    // Declared before the client and so destroyed after it: the server is still there while the
    // client shuts down.
    LocalHttpsServer server;
    Engine::CurlHttpClient client;
    Engine::FakeLocalClock clock;
    std::unique_ptr<AnalyticsFacility> analytics;
};

}  // namespace

TEST_F(AnalyticsUploadTest, FullBatchesGoAtOnceAndTheRestAfterTheInterval) {
    server.Route("/collect", LocalHttpsServer::Answer(204, ""));
    Start(Collecting(3));
    SendEvents(*analytics, 0, 7);
    // Seven events in batches of three make two full batches, which go without the clock having
    // moved.
    ASSERT_TRUE(Answered(2));
    world.Step(5);
    EXPECT_EQ(server.receivedCount("/collect"), 2u);  // the seventh waits
    // At 19 of the 20 seconds nothing may be in flight yet. The one second added below completes
    // the interval and releases the short batch.
    Advance(19s);
    world.Step(5);
    EXPECT_EQ(client.inFlight(), 0u);
    Advance(1s);
    ASSERT_TRUE(Answered(3));
    EXPECT_EQ(Batches(server),
              (std::vector<Names>{{"E0", "E1", "E2"}, {"E3", "E4", "E5"}, {"E6"}}));
    writer.CompleteAll();
    // Accepted events leave the queue file, so it ends up empty but still exists.
    EXPECT_EQ(std::filesystem::file_size(QueueFile()), 0u);
    // The log has every event all the same.
    EXPECT_EQ(FileLines(world.dataDir() / AnalyticsFacility::FILE_NAME).size(), 7u);
}

TEST_F(AnalyticsUploadTest, AFailedBatchIsTriedAgainLaterWaitingLongerEachTime) {
    // Atomic because the handler runs on a thread of the server, not on the test's.
    std::atomic<int> calls{0};
    server.Route("/collect", [&](const httplib::Request&, httplib::Response& res) {
        // Calls 1 and 2 answer 500 and the third answers 200, so the batch is accepted at its
        // third attempt.
        res.status = ++calls <= 2 ? 500 : 200;
    });
    Start(Collecting(2));
    SendEvents(*analytics, 0, 2);
    ASSERT_TRUE(Answered(1));
    EXPECT_TRUE(world.log().Contains(Engine::LogLevel::Warning, "status 500"));
    struct Wait {
        std::chrono::seconds by;
        size_t requestsAfter;
    };
    // 30 s after the first failure, 60 s after the second.
    for (const Wait& wait : {Wait{29s, 1}, Wait{1s, 2}, Wait{59s, 2}, Wait{1s, 3}}) {
        Advance(wait.by);
        if (wait.requestsAfter > server.receivedCount("/collect")) {
            ASSERT_TRUE(Answered(wait.requestsAfter));
        } else {
            world.Step(5);
            EXPECT_EQ(client.inFlight(), 0u) << "sent early";
        }
    }
    // The failed batch is sent again unchanged, so the collector sees the same two events three
    // times.
    EXPECT_EQ(Batches(server), std::vector<Names>(3, Names{"E0", "E1"}));
    world.Step(5);
    EXPECT_EQ(client.inFlight(), 0u);  // accepted: nothing more to send
    writer.CompleteAll();
    EXPECT_EQ(std::filesystem::file_size(QueueFile()), 0u);
}

TEST_F(AnalyticsUploadTest, WhatTheCollectorHasNotTakenIsSentByTheNextRun) {
    server.Route("/collect", server.Stalled());
    Start(Collecting(2));
    SendEvents(*analytics, 0, 3);  // E0 and E1 in flight when the game ends, E2 waiting
    // The request has to reach the server before the stop, or there would be nothing in flight to
    // interrupt.
    ASSERT_TRUE(::Test::StepUntilRealTime(world, [&] { return server.receivedCount("/collect"); }));
    Stop();
    // An append cut short by a crash is not sent.
    std::ofstream(QueueFile(), std::ios::app) << R"({"kind":"design","name":"Cut)";

    server.Route("/collect", LocalHttpsServer::Answer(200, ""));
    Start(Collecting(50));  // less than a batch, but left from before: sent at once
    // E3 is sent before the world steps again, so it joins the three events left over in a single
    // batch.
    SendEvents(*analytics, 3, 1);
    // The stalled request of the first run counts as one of the two.
    ASSERT_TRUE(Answered(2));
    EXPECT_EQ(Batches(server).back(), (Names{"E0", "E1", "E2", "E3"}));
    EXPECT_TRUE(world.log().Contains(Engine::LogLevel::Warning, "dropped"));
    Stop();
    EXPECT_EQ(std::filesystem::file_size(QueueFile()), 0u);
    server.ReleaseStalled();
}

TEST_F(AnalyticsUploadTest, RemoteValuesComeFromTheEndpointWhenOneIsSet) {
    // This value must not show up in any case below: when the endpoint fails, the lookup gives the
    // fallback and not the file's value.
    std::ofstream(world.dataDir() / AnalyticsFacility::REMOTE_CONFIG_FILE_NAME)
        << R"({"ad_max":"from the file"})";
    struct Case {
        int status;
        std::string body;
        const char* adMax;  // nullptr: no values arrive
    };
    const Case cases[] = {
        {200, R"({"ad_max":"unlimited","every":4})", "unlimited"},
        {500, R"({"ad_max":"unlimited"})", nullptr},
        {200, R"({"ad_max":)", nullptr},
        {200, R"({"ad_max":")" + std::string(Engine::RemoteConfigDocument::MAX_BYTES, 'x') + "\"}",
         nullptr},
    };
    for (const Case& c : cases) {
        // Shortened because the last body is as long as the size limit.
        SCOPED_TRACE(c.body.substr(0, 40));
        server.Route("/remote", LocalHttpsServer::Answer(c.status, c.body, "application/json"));
        Engine::AnalyticsSettings settings;
        settings.remoteConfigUrl = server.url("/remote");
        int notified = 0;
        // Does the work of Start by hand, because the listener has to be added before Initialize
        // begins the fetch.
        analytics = std::make_unique<AnalyticsFacility>(&writer);
        Engine::Platform::SetAnalytics(analytics.get());
        analytics->AddRemoteConfigListener([&] { ++notified; });
        analytics->Initialize(settings);
        ASSERT_TRUE(::Test::StepUntilRealTime(world, [&] { return client.inFlight() == 0; }));
        world.Step(2);
        EXPECT_EQ(notified, c.adMax ? 1 : 0);
        EXPECT_EQ(analytics->GetRemoteConfigValue("ad_max", "none"), c.adMax ? c.adMax : "none");
        Stop();
    }
    // One request per case shows that the cases without values did reach the endpoint, and that a
    // failed fetch was not repeated.
    EXPECT_EQ(server.receivedCount("/remote"), std::size(cases));
}

// A batch size of 1 makes each event a full batch, so anything that could be sent would go at the
// first Poll. An empty address means uploading is off and logs nothing. A set address that is not
// HTTPS is refused with a warning, for the collector and for the remote values alike, and no queue
// file is created.
TEST(AnalyticsUpload, NothingIsSentWithoutAnHttpsCollector) {
    for (const char* url : {"", "http://127.0.0.1:9/collect", "file:///tmp/collect"}) {
        SCOPED_TRACE(url);
        ::Test::TestWorld world;
        ::Test::ManualFileWriter writer;
        Engine::FakeHttpClient http;
        Engine::Platform::SetHttp(&http);
        {
            AnalyticsFacility analytics(&writer);
            Engine::AnalyticsSettings settings;
            settings.collectorUrl = url;
            settings.uploadBatchSize = 1;
            settings.remoteConfigUrl = *url ? url : "";
            analytics.Initialize(settings);
            SendEvents(analytics, 0, 5);
            analytics.Poll();
            analytics.Poll();
        }
        writer.CompleteAll();
        EXPECT_TRUE(http.sent().empty());
        EXPECT_FALSE(std::filesystem::exists(world.dataDir() / AnalyticsUploader::QUEUE_FILE_NAME));
        EXPECT_EQ(world.log().Count(Engine::LogLevel::Warning), *url ? 2u : 0u);
        Engine::Platform::SetHttp(nullptr);
    }
}

TEST(AnalyticsUpload, TheQueueFileKeepsWholeObjectLinesOnlyAndTheNewestWithinTheLimit) {
    const std::string text =
        "{\"name\":\"A\"}\n"
        "not json\n"
        "[1,2]\n"
        "\n"
        "{\"name\":\"B\"}\n"
        "{\"name\":\"C\",\"broken\":}\n"
        "{\"name\":\"D\"}\n"
        "{\"name\":\"cut";
    size_t dropped = 0;
    // A, B and D are whole objects, and the limit of two keeps the newest of them. The lines
    // returned keep their newline, and the last piece is rejected as it was cut short.
    const auto lines = AnalyticsUploader::ReadQueue(text, 2, dropped);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.end()),
              (std::vector<std::string>{"{\"name\":\"B\"}\n", "{\"name\":\"D\"}\n"}));
    // Six of the eight pieces are missing from the result, but only five count as dropped.
    EXPECT_EQ(dropped, 5u);
}
