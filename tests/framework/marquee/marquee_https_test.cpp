// The catalogue and the videos fetched from a real HTTPS server on the loopback address, with
// its faults: an unchanged catalogue, a cut-off or oversized video, a stalled answer and a
// certificate the client does not trust.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/platform/curl_http_client.h"
#include "tests/framework/marquee/marquee_fixture.h"
#include "tests/support/local_https_server.h"

namespace {

using MarqueeTest::Fixture;
using Server = ::Test::LocalHttpsServer;

// Counts what is sent through a real client.
class CountingHttp final : public Engine::HttpClient {
  public:
    // Keeps only a reference, so the wrapped client must outlive this object.
    explicit CountingHttp(Engine::HttpClient& inner) : inner_(inner) {}
    Engine::HttpTicket Send(Engine::HttpRequest request) override {
        // Counted before it is passed on, so a request that never reaches a server is counted too.
        // That is what lets a refused certificate be told apart from no attempt at all.
        ++sent;
        return inner_.Send(std::move(request));
    }
    void Poll() override { inner_.Poll(); }
    size_t inFlight() const override { return inner_.inFlight(); }
    int sent = 0;

  private:
    Engine::HttpClient& inner_;
};

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string, not an error, so a missing video shows up as a failed comparison with the expected
// bytes.
std::string FileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class MarqueeHttpsTest : public Fixture {
  protected:
    // The endpoint, the trusted CA file and the client are set here because each test calls Launch
    // afterwards, and the catalogue request goes out as part of that launch.
    MarqueeHttpsTest() {
        video = FileText(Engine::Application::assetPath() / "Marquee" / "harbor_dash.mp4");
        config.catalogueEndpoint = server.url("");
        client.SetTrustedCaFile(server.caFile());
        Engine::Platform::SetHttp(&client);
    }
    // A catalogue with one new advert whose video the server holds at /v/new_game.mp4.
    void ServeCatalogue(const std::string& tag = "\"v1\"") {
        // The manager joins "dl" and "adId" into the video's address, so the "/v/" prefix here and
        // the name "new_game.mp4" must match the route each test sets for the video.
        const std::string body = R"({"dl": ")" + server.url("/v/") +
                                 R"(", "ads": [{"adId": "new_game.mp4", "gId": "com.test.new"}]})";
        // The tag and the body are captured by copy, since the server calls the handler after this
        // function has returned.
        server.Route("/configs", [tag, body](const httplib::Request& req, httplib::Response& res) {
            // A request without the header yields an empty string here, which differs from the
            // tag, so it gets the full 200 answer. Only an exact match gets the 304, which carries
            // no body.
            if (req.get_header_value("If-None-Match") == tag) {
                res.status = 304;
                return;
            }
            res.status = 200;
            res.set_header("ETag", tag);
            res.set_content(body, "application/json");
        });
    }
    bool Downloaded() {
        // The size is checked first: the default list holds two adverts, so a size of one shows
        // that the served catalogue has replaced it, and index 0 is then the new advert.
        return manager->marqueeAdDataList.size() == 1 &&
               manager->marqueeAdDataList[0].adFileExisted;
    }
    // Files of the new advert in the data folder's Marquee/, temporary ones included.
    std::vector<std::string> NewVideoFiles() const {
        // The directory is walked in no fixed order, so the names are sorted before they are
        // returned. The walk throws if the Marquee folder does not exist.
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(tw.dataDir() / "Marquee"))
            if (e.path().filename().string().find("new_game") != std::string::npos)
                names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    Server server;
    Engine::CurlHttpClient client;
    std::string video;
};

TEST_F(MarqueeHttpsTest, ACatalogueAndItsVideoLandInTheDataFolder) {
    ServeCatalogue();
    server.Route("/v/new_game.mp4", Server::Answer(200, video, "video/mp4"));
    Launch();
    // The answers come over a real socket, so the wait is bounded by real time and not by a fixed
    // number of virtual frames.
    ASSERT_TRUE(::Test::StepUntilRealTime(tw, [&] { return Downloaded(); }));
    EXPECT_EQ(FileText(VideoPath("new_game.mp4")), video);
    EXPECT_EQ(server.receivedCount("/configs"), 1u);
    // The query is searched part by part, so this test does not depend on the order of the
    // parameters.
    for (const char* part : {"app=com.test.self", "ver=1.2", "plt=AppStore"})
        EXPECT_NE(server.received()[0].query.find(part), std::string::npos) << part;
    const MarqueeTest::RecordV2 saved = Saved();
    EXPECT_EQ(saved.eTag, "\"v1\"");
    ASSERT_EQ(saved.ads.size(), 1u);
    EXPECT_EQ(saved.ads[0].adId, "new_game.mp4");

    SceneStart();
    ASSERT_TRUE(tw.StepUntil([&] { return PanelShown(); }, 1.0));
    EXPECT_EQ(panel->videoPlayer()->url, VideoPath("new_game.mp4").string());
}

TEST_F(MarqueeHttpsTest, AnUnchangedCatalogueAnswers304ToItsTag) {
    ServeCatalogue("\"v1\"");
    MarqueeTest::RecordV2 stored;
    // The stored tag equals the one the server holds, so the request carries it and the 304 branch
    // of ServeCatalogue answers. The catalogue served there names com.test.new, so finding
    // com.test.kept at the end proves the stored list was left alone.
    stored.eTag = "\"v1\"";
    stored.hasReceivedConfigFromServer = true;
    stored.ads = {MarqueeTest::Advert("kept", "harbor_dash.mp4")};
    Place(stored);
    Launch();
    ASSERT_TRUE(::Test::StepUntilRealTime(tw, [&] { return !manager->IsRefreshing(); }));
    tw.Step(2);
    ASSERT_EQ(server.received().size(), 1u);
    EXPECT_EQ(server.received()[0].headers.find("If-None-Match")->second, "\"v1\"");
    ASSERT_EQ(manager->marqueeAdDataList.size(), 1u);
    EXPECT_EQ(manager->marqueeAdDataList[0].gameId, "com.test.kept");
    EXPECT_TRUE(Errors().empty());
}

TEST_F(MarqueeHttpsTest, ACutOffVideoIsNeverKeptAndIsAskedForAgainLater) {
    ServeCatalogue();
    // The answer announces the full length of the video but ends after 1000 bytes, so the client
    // can tell that the body is incomplete.
    server.Route("/v/new_game.mp4", Server::Truncated(video.substr(0, 1000), video.size()));
    Launch();
    // Waiting for the second request proves the retry, and waiting for nothing in flight makes
    // sure that attempt has ended too before the folder is searched for leftovers. The limit of 20
    // seconds leaves room for the wait between the two attempts.
    ASSERT_TRUE(::Test::StepUntilRealTime(
        tw, [&] { return server.receivedCount("/v/new_game.mp4") == 2 && client.inFlight() == 0; },
        20.0));
    EXPECT_FALSE(manager->marqueeAdDataList[0].adFileExisted);
    EXPECT_TRUE(NewVideoFiles().empty());
}

TEST_F(MarqueeHttpsTest, AVideoOverTheLimitIsRefusedOnceAndForTheRun) {
    // Must be set before Launch. The whole video is served, so the test relies on harbor_dash.mp4
    // being longer than 10000 bytes.
    config.maxVideoBytes = 10000;
    ServeCatalogue();
    server.Route("/v/new_game.mp4", Server::Answer(200, video, "video/mp4"));
    Launch();
    ASSERT_TRUE(::Test::StepUntilRealTime(tw, [&] { return !Errors().empty(); }));
    EXPECT_TRUE(Errors()[0].starts_with("DownloadAds\n")) << Errors()[0];
    // Twenty seconds is well past the seven-second wait that follows a network failure, so a retry
    // would show up as a second request.
    tw.StepSeconds(20);
    EXPECT_EQ(server.receivedCount("/v/new_game.mp4"), 1u);
    EXPECT_FALSE(manager->isDownloadHandlerActive);
    EXPECT_TRUE(NewVideoFiles().empty());
}

TEST_F(MarqueeHttpsTest, AWholeAnswerThatIsNotAVideoIsNeverKeptNorAskedForAgain) {
    ServeCatalogue();
    // The status, length and content type are all those of a good answer, so only a check of the
    // bytes themselves can refuse this body.
    server.Route("/v/new_game.mp4", Server::Answer(200, std::string(5000, 'x'), "video/mp4"));
    Launch();
    ASSERT_TRUE(::Test::StepUntilRealTime(tw, [&] { return !Errors().empty(); }));
    EXPECT_TRUE(Errors()[0].starts_with("DownloadAds\n200 \n \n")) << Errors()[0];
    tw.StepSeconds(20);
    EXPECT_EQ(server.receivedCount("/v/new_game.mp4"), 1u);
    EXPECT_FALSE(manager->marqueeAdDataList[0].adFileExisted);
    EXPECT_TRUE(NewVideoFiles().empty());
}

TEST_F(MarqueeHttpsTest, AStalledVideoTimesOutAndWaitsSevenSeconds) {
    config.requestTimeoutSeconds = 1.0;
    ServeCatalogue();
    server.Route("/v/new_game.mp4", server.Stalled());
    Launch();
    // The loop's wait starts at seven seconds and runs down, so a value above six is seen only
    // shortly after the timeout has been handled. The checks below therefore look at the state
    // right after the first attempt.
    ASSERT_TRUE(::Test::StepUntilRealTime(
        tw, [&] { return manager->downloadHandlerRemainingTimeForLoop > 6.0f; }));
    EXPECT_EQ(server.receivedCount("/v/new_game.mp4"), 1u);
    EXPECT_TRUE(Errors().empty()) << "a network failure is retried, not reported";
    EXPECT_TRUE(NewVideoFiles().empty());
}

TEST_F(MarqueeHttpsTest, AnUntrustedCertificateGetsNothingThrough) {
    ServeCatalogue();
    // This client is never given the server's CA file, so the TLS handshake fails and no HTTP
    // request gets as far as the server's routes.
    Engine::CurlHttpClient distrustful;
    CountingHttp counting(distrustful);
    Engine::Platform::SetHttp(&counting);
    Launch();
    ASSERT_EQ(counting.sent, 1);
    ASSERT_TRUE(::Test::StepUntilRealTime(tw, [&] { return distrustful.inFlight() == 0; }));
    tw.Step(2);
    EXPECT_TRUE(manager->IsRefreshing()) << "waiting to ask again";
    EXPECT_TRUE(server.received().empty());
    EXPECT_FALSE(manager->hasReceivedConfigFromServer);
    // 4.5 seconds and then 1.0 more make 5.5, which brackets the five-second wait: no second
    // request before it is over, one after.
    tw.StepSeconds(4.5);
    EXPECT_EQ(counting.sent, 1);
    tw.StepSeconds(1.0);
    EXPECT_EQ(counting.sent, 2) << "asked again after five seconds";
}

}  // namespace
