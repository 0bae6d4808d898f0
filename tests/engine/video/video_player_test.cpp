/*
 * Tests video playback at two levels, with a short clip whose colour tells which second a frame
 * comes from. VideoDecoder opens its file in the background, so the tests poll its state and take
 * frames against real time. VideoPlayer is a component in a test world: its file check also takes
 * real time, while its playing position follows the stepped game time. Both levels are also given
 * files that cannot be played, and must end in a reported failure.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "engine/video/video.h"
#include "tests/support/local_https_server.h"
#include "tests/support/source_tree.h"
#include "tests/support/test_world.h"

namespace {

using Engine::VideoDecoder;

// One second of red, then one of blue, 64 x 36 at 10 frames a second.
const std::filesystem::path RED_THEN_BLUE = Test::TestDataPath("video/red_then_blue.mp4");

// Polls about once a millisecond until the predicate holds or the time runs out. The predicate
// runs before the deadline is looked at, so it is tried at least once even with zero seconds. It
// may run many times, so any side effect, such as taking a frame, is repeated.
template <class P>
bool WaitFor(P pred, double seconds = 10) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!pred()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

enum class Hue { Red, Blue, Other };
// Judges a frame by its first pixel alone, so the buffer must hold at least one RGBA pixel. The
// wide limits allow for inexact colours: (240, 20, 10) is Red, while a blend such as (130, 0, 120)
// is Other.
Hue HueOf(const std::vector<uint8_t>& rgba) {
    const int r = rgba[0], g = rgba[1], b = rgba[2];
    if (r > 200 && g < 60 && b < 60) return Hue::Red;
    if (b > 200 && r < 60 && g < 60) return Hue::Blue;
    return Hue::Other;
}

// Takes frames due by `time` until one of the wanted hue arrives.
bool FrameTurns(VideoDecoder& d, double time, Hue hue, std::vector<uint8_t>& px) {
    // TakeFrame comes first because px may still be empty until it has returned true, and HueOf
    // reads px without checking its size.
    return WaitFor([&] { return d.TakeFrame(time, px) && HueOf(px) == hue; });
}

// Order matters here, because taking a frame uses it up: the red frame due at 0.0 must be taken
// before the second request at 0.0 can come back empty. At 1.5 the clip is in its blue second, and
// a scaled frame is 16 * 9 * 4 = 576 bytes.
TEST(VideoDecoder, HandsOverFramesInTimeAndScaled) {
    VideoDecoder d(RED_THEN_BLUE, {.width = 16, .height = 9, .loop = false});
    ASSERT_TRUE(WaitFor([&] { return d.state() != VideoDecoder::State::Opening; }));
    ASSERT_EQ(d.state(), VideoDecoder::State::Ready) << d.error();
    EXPECT_EQ(d.width(), 16);
    EXPECT_EQ(d.height(), 9);
    EXPECT_NEAR(d.duration(), 2.0, 0.05);

    std::vector<uint8_t> px;
    EXPECT_FALSE(d.TakeFrame(-1, px));  // nothing is due before the start
    ASSERT_TRUE(FrameTurns(d, 0.0, Hue::Red, px));
    EXPECT_FALSE(d.TakeFrame(0.0, px));  // the same frame is not handed twice
    ASSERT_TRUE(FrameTurns(d, 1.5, Hue::Blue, px));
    EXPECT_EQ(px.size(), 16u * 9u * 4u);
    // The comma operator discards the result of TakeFrame, so each poll takes what is due and then
    // asks whether the clip has ended.
    ASSERT_TRUE(WaitFor([&] { return d.TakeFrame(10, px), d.finished(); }));
}

// The clip lasts 2 seconds and time keeps counting across passes: 2.5 is 0.5 into the second pass,
// so red, and 3.5 is 1.5 into it, so blue.
TEST(VideoDecoder, LoopsBackToTheStart) {
    VideoDecoder d(RED_THEN_BLUE, {.width = 8, .height = 8, .loop = true});
    std::vector<uint8_t> px;
    ASSERT_TRUE(FrameTurns(d, 1.5, Hue::Blue, px));
    ASSERT_TRUE(FrameTurns(d, 2.5, Hue::Red, px));
    ASSERT_TRUE(FrameTurns(d, 3.5, Hue::Blue, px));
    EXPECT_FALSE(d.finished());
}

TEST(VideoDecoder, RefusesWhatItCannotOrMustNotPlay) {
    ::Test::TempDir dir;
    std::ifstream in(RED_THEN_BLUE, std::ios::binary);
    const std::string video((std::istreambuf_iterator<char>(in)), {});
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"noise.mp4", std::string(4000, '\x5a')},
        {"cut.mp4", video.substr(0, video.size() / 3)},
        {"empty.mp4", ""},
        // A playlist would make the demuxer open whatever it names.
        {"list.ffconcat", "ffconcat version 1.0\nfile '" + RED_THEN_BLUE.string() + "'\n"},
    };
    for (const auto& c : cases) {
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the decoder opens it.
        std::ofstream(dir.path() / c.name, std::ios::binary) << c.bytes;
        VideoDecoder d(dir.path() / c.name, {});
        ASSERT_TRUE(WaitFor([&] { return d.state() != VideoDecoder::State::Opening; }));
        EXPECT_EQ(d.state(), VideoDecoder::State::Failed) << c.name;
        EXPECT_FALSE(d.error().empty()) << c.name;
    }
    VideoDecoder missing(dir.path() / "missing.mp4", {});
    ASSERT_TRUE(WaitFor([&] { return missing.state() != VideoDecoder::State::Opening; }));
    EXPECT_EQ(missing.state(), VideoDecoder::State::Failed);
}

// Inside a TEST body the plain name Test means the gtest base class, hence the leading colons in
// ::Test.
TEST(VideoPlayer, HeadlessChecksTheFileAndLetsTimeRun) {
    ::Test::TestWorld tw;
    auto* player = tw.world().CreateNode("Video")->AddComponent<Engine::VideoPlayer>();
    player->url = RED_THEN_BLUE.string();
    player->isLooping = false;
    player->Play();
    ASSERT_TRUE(::Test::StepUntilRealTime(tw, [&] { return player->isPrepared(); }));
    EXPECT_TRUE(player->isPlaying());
    EXPECT_NEAR(player->length(), 2.0, 0.05);
    // Some game time may already have passed while the file was being checked, so progress is
    // measured from here. Together the two steps make 2.1 seconds, just past the clip's 2.0, and a
    // player that does not loop must then have stopped.
    const double t0 = player->time();
    tw.StepSeconds(1.0);
    EXPECT_NEAR(player->time() - t0, 1.0, 0.02);
    EXPECT_TRUE(player->isPlaying());
    tw.StepSeconds(1.1);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(player->framesShown(), 0);  // no window: no pixels decoded
    EXPECT_TRUE(player->lastError().empty());
}

TEST(VideoPlayer, ABadFileIsReportedAndNeverPlays) {
    ::Test::TestWorld tw;
    auto* player = tw.world().CreateNode("Video")->AddComponent<Engine::VideoPlayer>();
    std::ofstream(tw.dataDir() / "bad.mp4") << "not a video";
    player->url = (tw.dataDir() / "bad.mp4").string();
    std::vector<std::string> reported;
    player->errorReceived = [&](const std::string& why) { reported.push_back(why); };
    player->Play();
    ASSERT_TRUE(::Test::StepUntilRealTime(tw, [&] { return !player->isPlaying(); }));
    // Exactly one report is expected, and it must carry the same text that lastError keeps.
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0], player->lastError());
    EXPECT_TRUE(tw.log().Contains(Engine::LogLevel::Error, "bad.mp4\" cannot be played"));
    EXPECT_FALSE(player->isPrepared());
}

}  // namespace
