// The catalogue refresh and the download loop against a scripted HTTP client: the requests
// sent, the answers' effects and the retry timings on the virtual clock.
#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "tests/framework/marquee/marquee_fixture.h"
#include "tests/support/local_https_server.h"
#include "tests/support/manual_file_writer.h"

namespace {

using Engine::FakeHttpClient;
using MarqueeTest::Advert;
using MarqueeTest::Fixture;

// Gives the first header whose name matches exactly, case included. A null result means the header
// was not sent, which differs from one sent with an empty value. The pointer refers to the
// request's own storage, so it is valid only as long as that request is.
const std::string* Header(const Engine::HttpTicket& t, std::string_view name) {
    for (const auto& h : t.request().headers)
        if (h.name == name) return &h.value;
    return nullptr;
}

class MarqueeRefreshTest : public Fixture {
  protected:
    // The two endpoints have different hosts, so the address of a request shows which one was
    // chosen. Both are set before Launch, and a test may still change them or the store until
    // then.
    MarqueeRefreshTest() {
        app.targetStore = Store::GOOGLE_PLAY;
        config.catalogueEndpoint = "https://catalogue.test";
        config.localStoresCatalogueEndpoint = "https://local.test";
    }
    // The newest request still waiting for its answer.
    Engine::HttpTicket Pending() {
        // EXPECT is used because ASSERT cannot stand in a function that returns a value. With
        // nothing pending an empty ticket is returned, so back is never called on an empty list.
        auto pending = fake.pending();
        EXPECT_EQ(pending.size(), 1u);
        return pending.empty() ? Engine::HttpTicket{} : pending.back();
    }
    // Answers the one open request, then steps two frames so the manager can take the answer in
    // before the test looks at its effects.
    void Answer(long status, std::string body = {}, std::vector<Engine::HttpHeader> headers = {}) {
        fake.Respond(Pending(),
                     FakeHttpClient::Answer(status, std::move(body), std::move(headers)));
        tw.Step(2);
    }
};

TEST_F(MarqueeRefreshTest, TheRequestNamesTheGameItsVersionAndItsStore) {
    Launch();
    ASSERT_EQ(fake.sent().size(), 1u);
    EXPECT_EQ(fake.sent()[0].request().url,
              "https://catalogue.test/configs?app=com.test.self&ver=1.2&plt=GooglePlay");
    // No tag is stored on a first start, so the request must not be conditional.
    EXPECT_EQ(Header(fake.sent()[0], "If-None-Match"), nullptr);
}

TEST_F(MarqueeRefreshTest, TheLocalStoresAskTheirOwnEndpoint) {
    app.targetStore = Store::CAFE_BAZAAR;
    Launch();
    ASSERT_EQ(fake.sent().size(), 1u);
    EXPECT_EQ(fake.sent()[0].request().url,
              "https://local.test/configs?app=com.test.self&ver=1.2&plt=CafeBazaar");
}

TEST_F(MarqueeRefreshTest, TheRunsOverrideIsAskedWhateverTheStore) {
    app.targetStore = Store::CAFE_BAZAAR;
    MarqueeAdManager::catalogueEndpointOverride = "https://127.0.0.1:4443";
    Launch();
    // The override is static and would carry over into later tests. It is cleared before the first
    // ASSERT, since a failing ASSERT leaves the test at once.
    MarqueeAdManager::catalogueEndpointOverride.clear();
    ASSERT_EQ(fake.sent().size(), 1u);
    EXPECT_EQ(fake.sent()[0].request().url,
              "https://127.0.0.1:4443/configs?app=com.test.self&ver=1.2&plt=CafeBazaar");
}

TEST_F(MarqueeRefreshTest, WithoutAnEndpointNothingIsSent) {
    config.catalogueEndpoint.clear();
    Launch();
    // Long enough for several five-second retries, so this also shows that a missing endpoint is
    // not handled as a network failure.
    tw.StepSeconds(30);
    EXPECT_TRUE(fake.sent().empty());
}

TEST_F(MarqueeRefreshTest, ANetworkFailureIsAskedAgainFiveGameSecondsLater) {
    Launch();
    fake.Respond(Pending(), FakeHttpClient::Failure());
    tw.Step();
    // The frame above takes in the failure and starts the wait. 4.9 seconds then stay just short
    // of the five, and 0.2 more make 5.1, just past them.
    tw.StepSeconds(4.9);
    EXPECT_EQ(fake.sent().size(), 1u);
    tw.StepSeconds(0.2);
    EXPECT_EQ(fake.sent().size(), 2u);
    EXPECT_TRUE(manager->IsRefreshing());
    EXPECT_TRUE(Errors().empty());
}

TEST_F(MarqueeRefreshTest, ANewCatalogueReplacesTheOldKeepsTapsByGameAndDropsHostileIds) {
    Launch();
    manager->marqueeAdDataList[1].clicked = true;  // "sky", gameId com.test.sky
    manager->marqueeAdDataList[1].showCount = 9;
    // The weights cover three forms: a number in a string ("5" gives 5), a plain number, and text
    // that is no number ("many" gives 1). The second advert has a path for an id, and sky_two.mp4
    // is a different video for a game already in the old list.
    Answer(200,
           R"({"str": "https://store.test/", "dl": "https://dl.test/v/", "ads": [
                 {"adId": "new_game.mp4", "prob": "5", "gName": "New", "gId": "com.test.new"},
                 {"adId": "../../Saves/gems.bin", "gId": "com.test.evil"},
                 {"adId": "sky_two.mp4", "prob": 2, "gId": "com.test.sky"},
                 {"adId": "odd.mp4", "prob": "many"}]})",
           {{"ETag", "\"c1\""}});
    // Four adverts were sent and the one with a path is dropped, so sky_two.mp4 moves to index 1
    // and odd.mp4 to index 2.
    ASSERT_EQ(manager->marqueeAdDataList.size(), 3u);
    const auto& fresh = manager->marqueeAdDataList;
    EXPECT_EQ(fresh[0].probability, 5);
    EXPECT_EQ(fresh[0].gameName, "New");
    EXPECT_FALSE(fresh[0].adFileExisted);
    // The tap and the show count come from the old "sky" advert, matched by com.test.sky although
    // the video's name has changed. Matching by adId would bring back an advert the player has
    // already tapped.
    EXPECT_TRUE(fresh[1].clicked);
    EXPECT_EQ(fresh[1].showCount, 9);
    EXPECT_EQ(fresh[2].probability, 1);
    EXPECT_EQ(manager->eTag, "\"c1\"");
    EXPECT_TRUE(manager->hasReceivedConfigFromServer);
    EXPECT_EQ(manager->storePath, "https://store.test/");
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_TRUE(Errors()[0].starts_with("RefreshData\nDropped an advert whose adId"));
    const MarqueeTest::RecordV2 saved = Saved();
    EXPECT_EQ(saved.eTag, "\"c1\"");
    EXPECT_EQ(saved.ads.size(), 3u);

    // The download loop asks for the heaviest missing video first, into the data folder.
    EXPECT_TRUE(manager->isDownloadHandlerActive);
    // new_game.mp4 has weight 5 against 1 for odd.mp4, so it goes first. Pending also checks that
    // exactly one request is open, so the videos are fetched one at a time.
    const Engine::HttpTicket video = Pending();
    EXPECT_EQ(video.request().url, "https://dl.test/v/new_game.mp4");
    // Staged beside the videos under another name until it proves to be one.
    EXPECT_EQ(video.request().bodyFile.parent_path(), tw.dataDir() / "Marquee");
    EXPECT_NE(video.request().bodyFile, VideoPath("new_game.mp4"));
    // The default limit is 20 MiB, or 20,971,520 bytes, and it travels with the request so that
    // the client can enforce it.
    EXPECT_EQ(video.request().maxBodyBytes, 20u * 1024 * 1024);
}

TEST_F(MarqueeRefreshTest, A304KeepsTheStoredCatalogueAndStartsNoDownloads) {
    MarqueeTest::RecordV2 stored;
    stored.eTag = "\"c1\"";
    stored.downloadPath = "https://dl.test/v/";
    stored.hasReceivedConfigFromServer = true;
    stored.ads = {Advert("later", "later.mp4")};
    stored.ads[0].clicked = true;  // nothing left to download
    Place(stored);
    Launch();
    // The only advert has been tapped and needs no video, so the one request sent is the
    // catalogue's.
    EXPECT_FALSE(manager->isDownloadHandlerActive);
    ASSERT_EQ(fake.sent().size(), 1u);
    const std::string* tag = Header(fake.sent()[0], "If-None-Match");
    ASSERT_NE(tag, nullptr);
    EXPECT_EQ(*tag, "\"c1\"");
    Answer(304);
    tw.StepSeconds(10);
    EXPECT_EQ(fake.sent().size(), 1u);
    EXPECT_FALSE(manager->isDownloadHandlerActive);
    ASSERT_EQ(manager->marqueeAdDataList.size(), 1u);
    EXPECT_EQ(manager->marqueeAdDataList[0].adId, "later.mp4");
    EXPECT_TRUE(Errors().empty());
}

TEST_F(MarqueeRefreshTest, AnErrorAnswerIsReportedWithAtMostOneKibibyteOfItsBody) {
    Launch();
    // 3000 characters go in and the report must hold exactly 1024 of them, between the status line
    // and the closing line break.
    const std::string body(3000, 'x');
    Answer(500, body);
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_EQ(Errors()[0], "RefreshData\n500 \n " + std::string(1024, 'x') + "\n");
    EXPECT_FALSE(manager->hasReceivedConfigFromServer);
    tw.StepSeconds(10);
    EXPECT_EQ(fake.sent().size(), 1u) << "an answer is not retried";
}

TEST_F(MarqueeRefreshTest, ABodyThatIsNotACatalogueChangesNothingAndKeepsNoTag) {
    Launch();
    // An array is valid JSON but not a catalogue. Keeping its tag would make later requests
    // conditional on an answer that was never stored, and a 304 would then leave the game without
    // the real catalogue.
    Answer(200, "[1, 2]", {{"ETag", "\"bad\""}});
    EXPECT_TRUE(manager->eTag.empty());
    EXPECT_FALSE(manager->hasReceivedConfigFromServer);
    EXPECT_EQ(manager->marqueeAdDataList.size(), 2u);
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_EQ(Errors()[0], "RefreshData\nthe catalogue is not a JSON object");
}

TEST_F(MarqueeRefreshTest, ADownloadErrorIsReportedAndAskedAgainOnTheNextFrame) {
    Launch();
    Answer(200, R"({"dl": "https://dl.test/", "ads": [{"adId": "new_game.mp4", "gId": "n"}]})");
    fake.Respond(Pending(), FakeHttpClient::Answer(404, "nope"));
    tw.Step(3);
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_EQ(Errors()[0], "DownloadAds\n404 \n nope\n");
    // The three requests are the catalogue, the video answered with 404, and the same video asked
    // for again with no wait.
    EXPECT_EQ(fake.sent().size(), 3u);
    EXPECT_EQ(Pending().request().url, "https://dl.test/new_game.mp4");

    // A network failure waits seven seconds of real time.
    fake.Respond(Pending(), FakeHttpClient::Failure());
    tw.Step(2);
    // 6.8 seconds and then 0.4 more make 7.2, which brackets the seven-second wait after a network
    // failure.
    tw.StepSeconds(6.8);
    EXPECT_EQ(fake.sent().size(), 3u);
    tw.StepSeconds(0.4);
    EXPECT_EQ(fake.sent().size(), 4u);

    // What a client leaves at the staging path once a 200 is complete.
    const Engine::HttpTicket last = Pending();
    std::filesystem::copy_file(Engine::Application::assetPath() / "Marquee" / "harbor_dash.mp4",
                               last.request().bodyFile);
    fake.Respond(last, FakeHttpClient::Answer(200));
    ASSERT_TRUE(
        ::Test::StepUntilRealTime(tw, [&] { return manager->marqueeAdDataList[0].adFileExisted; }));
    EXPECT_TRUE(std::filesystem::exists(VideoPath("new_game.mp4")));
    // The staged file was renamed and not copied, so nothing is left under the temporary name.
    EXPECT_FALSE(std::filesystem::exists(last.request().bodyFile));
    tw.Step(2);
    EXPECT_FALSE(manager->isDownloadHandlerActive) << "nothing left to fetch";
    EXPECT_EQ(fake.sent().size(), 4u);
}

// The checked video takes its name through the file writer (which flushes the folder), and
// counts as present only once that landed; a rename that failed is fetched again later.
TEST_F(MarqueeRefreshTest, AGoodVideoTakesItsNameOnlyThroughTheFileWriter) {
    Launch();
    Answer(200, R"({"dl": "https://dl.test/", "ads": [{"adId": "new_game.mp4", "gId": "n"}]})");
    const Engine::HttpTicket video = Pending();
    std::filesystem::copy_file(Engine::Application::assetPath() / "Marquee" / "harbor_dash.mp4",
                               video.request().bodyFile);
    ::Test::ManualFileWriter writer;
    fake.Respond(video, FakeHttpClient::Answer(200));
    // Completes the writes that come before the rename and stops with the rename itself still
    // held, so the test can look at the moment between a checked video and its final name.
    auto renameHeld = [&] {
        while (writer.pending() > 0 && writer.next().renameFrom.empty()) writer.CompleteNext();
        return writer.pending() > 0;
    };
    ASSERT_TRUE(::Test::StepUntilRealTime(tw, renameHeld));
    EXPECT_EQ(writer.next().renameFrom, video.request().bodyFile);
    EXPECT_EQ(writer.next().target, VideoPath("new_game.mp4"));
    // Several frames pass with the rename held: neither the flag nor the file may appear early, or
    // the panel could be given a video that is not there.
    tw.Step(3);
    EXPECT_FALSE(manager->marqueeAdDataList[0].adFileExisted);
    EXPECT_FALSE(std::filesystem::exists(VideoPath("new_game.mp4")));

    writer.FailNext("No space left on device");
    tw.Step(2);
    EXPECT_FALSE(manager->marqueeAdDataList[0].adFileExisted);
    // The two requests are the catalogue and the first download. A failed rename must not start a
    // new download at once; the third request comes only after the wait, and 7.2 seconds pass its
    // seven.
    EXPECT_EQ(fake.sent().size(), 2u);
    tw.StepSeconds(7.2);
    EXPECT_EQ(fake.sent().size(), 3u);
}

TEST_F(MarqueeRefreshTest, ADownloadAddressThatIsNotHttpsIsNeverAskedFor) {
    Launch();
    Answer(200, R"({"dl": "http://plain.test/", "ads": [{"adId": "new_game.mp4"}]})");
    // The refusal comes before the loop starts, so the catalogue request stays the only one and
    // there is no endless retry of an address that can never be used.
    EXPECT_FALSE(manager->isDownloadHandlerActive);
    EXPECT_EQ(fake.sent().size(), 1u);
    EXPECT_TRUE(tw.log().Contains(Engine::LogLevel::Error, "is not https"));
}

}  // namespace
