// Sharing, screenshots and store pages on the desktop: the screenshot numbering rule, real
// files from the renderer or a refusal without one, the share texts of each store, store and
// rate pages by target store with hostile ids refused, one request at a time, and the
// account's web page only when its app did not take over.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/platform.h"
#include "engine/render/null_render_backend.h"
#include "engine/render/render_system.h"
#include "framework/core/config/app.h"
#include "framework/core/console/debug_shortcuts.h"
#include "framework/core/save/d_file.h"
#include "framework/core/social/screenshot_manager.h"
#include "framework/core/social/social_manager.h"
#include "framework/core/utils/d_social.h"
#include "framework/core/utils/os.h"
#include "tests/support/manual_file_writer.h"
#include "tests/support/test_world.h"

namespace {

using Utils::OS;

// Sends requests to open pages to a fake opener for the life of each test. The opener is
// registered through a global pointer, so the destructor clears it while the member it points to
// still exists.
class SocialTest : public ::testing::Test {
  protected:
    SocialTest() { Engine::Platform::SetUriOpener(&opener); }
    ~SocialTest() override { Engine::Platform::SetUriOpener(nullptr); }
    // Makes a new configuration current with the given store and installed packages, and passes
    // its allowed schemes to the opener. Pages recorded earlier stay in the opener, so a test that
    // calls this several times has to compare counts or the full list.
    void UseStore(Store store, std::vector<std::string> installed = {}) {
        AppConfig c;
        c.targetStore = store;
        c.iOSAppId = "123456789";
        c.installedPackages = std::move(installed);
        App::SetCurrentConfig(std::make_shared<AppConfig>(c));
        opener.SetAllowedSchemes(c.allowedUriSchemes);
    }
    // Puts a one-character file below the data folder, making the parent folders first. The stream
    // is a temporary, so the file is closed when the statement ends and can be found at once.
    void Touch(const std::string& relative) {
        std::filesystem::create_directories((tw.dataDir() / relative).parent_path());
        std::ofstream(tw.dataDir() / relative) << "x";
    }

    ::Test::TestWorld tw;
    Engine::FakeUriOpener opener;
};

TEST_F(SocialTest, ScreenshotNumbersProbeInTensAndFillFromNineBelow) {
    EXPECT_EQ(ScreenshotManager::GetOutputFileName("Screenshots"), "Screenshot-1.png");
    for (int n = 1; n <= 13; ++n) Touch("Screenshots/Screenshot-" + std::to_string(n) + ".png");
    EXPECT_EQ(ScreenshotManager::GetOutputFileName("Screenshots"), "Screenshot-14.png");
    std::filesystem::remove(tw.dataDir() / "Screenshots/Screenshot-2.png");  // below N - 9
    std::filesystem::remove(tw.dataDir() / "Screenshots/Screenshot-12.png");
    // Number 2 is free as well, but it lies below the range searched, so the gap at 12 is filled.
    EXPECT_EQ(ScreenshotManager::GetOutputFileName("Screenshots"), "Screenshot-12.png");
}

TEST_F(SocialTest, ACaptureWritesAPngFromTheRendererAndIsRefusedWithoutOne) {
    Engine::Node* node = tw.world().CreateNode("Shots");
    auto* shots = node->AddComponent<ScreenshotManager>();
    node->AddComponent<DInternal::DebugShortcuts>();
    tw.Step();
    // With no RenderSystem in the world the capture has to end by itself, with an error and an
    // empty path, instead of waiting for a picture that cannot come.
    shots->Capture();
    tw.Step(2);
    EXPECT_FALSE(shots->IsCapturing());
    EXPECT_TRUE(shots->GetLastScreenshotPath().empty());
    EXPECT_TRUE(tw.log().Contains(Engine::LogLevel::Error, "no renderer"));

    Engine::RenderSystem render(std::make_unique<Engine::NullRenderBackend>());
    tw.world().AddSystem(&render);
    // Takes number 1, so the capture must be named Screenshot-2.png.
    Touch("Screenshots/Screenshot-1.png");
    ::Test::ManualFileWriter writer;  // the disk keeps up with every frame
    tw.PressKey(Engine::KeyCode::P);
    EXPECT_TRUE(shots->IsCapturing());
    // The condition finishes the queued writes each time it is polled; a capture stays in progress
    // until its write is done.
    ASSERT_TRUE(tw.StepUntil(
        [&] {
            writer.CompleteAll();
            return !shots->IsCapturing();
        },
        2));
    // The render system is a local, destroyed before the fixture's world, so it has to leave the
    // world before the test returns.
    tw.world().RemoveSystem(&render);
    const std::filesystem::path expected = tw.dataDir() / "Screenshots/Screenshot-2.png";
    EXPECT_EQ(shots->GetLastScreenshotPath(), expected.string());
    std::ifstream png(expected, std::ios::binary);
    char magic[4] = {};
    png.read(magic, 4);
    // A PNG file starts with one byte that is not text, followed by the letters PNG, so the
    // comparison skips the first byte.
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
}

TEST_F(SocialTest, ACaptureWaitsForASlowDiskAndEndsWhenTheWriteFails) {
    Engine::RenderSystem render(std::make_unique<Engine::NullRenderBackend>());
    tw.world().AddSystem(&render);
    ::Test::ManualFileWriter writer;
    auto* shots = tw.world().CreateNode("Shots")->AddComponent<ScreenshotManager>();
    shots->Capture();
    tw.Step(300);  // the disk is slow: the frames go on, the capture waits
    EXPECT_TRUE(shots->IsCapturing());
    // One write after 300 frames shows that the capture waits on its first request and does not
    // queue the picture again.
    ASSERT_EQ(writer.pending(), 1u);
    writer.CompleteNext();
    ASSERT_TRUE(tw.StepUntil([&] { return !shots->IsCapturing(); }, 2));
    EXPECT_EQ(shots->GetLastScreenshotPath(),
              (tw.dataDir() / "Screenshots/Screenshot-1.png").string());

    shots->Capture();
    tw.Step(3);
    // The second capture fails on disk. It must still end, or no further capture could be told
    // apart from one that hangs.
    ASSERT_TRUE(writer.FailNext("disk full"));
    ASSERT_TRUE(tw.StepUntil([&] { return !shots->IsCapturing(); }, 2));
    EXPECT_TRUE(tw.log().Contains(Engine::LogLevel::Error, "disk full"));
    EXPECT_TRUE(tw.log().Contains(Engine::LogLevel::Error, "Screenshot-2.png was not written"));
    // The path still names the first file, the last one really written, and not the
    // Screenshot-2.png that failed.
    EXPECT_EQ(shots->GetLastScreenshotPath(),
              (tw.dataDir() / "Screenshots/Screenshot-1.png").string());
    tw.world().RemoveSystem(&render);
}

TEST_F(SocialTest, ShareTextsNameEachStoresPage) {
    struct Case {
        Store store;
        const char* link;
    };
    // UNDEFINED shares the Google Play link, and the App Store link is built from the numeric id
    // set in UseStore instead of the package name.
    const Case cases[] = {
        {Store::GOOGLE_PLAY,
         "https://play.google.com/store/apps/details?id=com.tessel.partsrace\n\n"},
        {Store::UNDEFINED,
         "https://play.google.com/store/apps/details?id=com.tessel.partsrace\n\n"},
        {Store::APP_STORE, "https://apps.apple.com/app/id123456789\n\n"},
        {Store::CAFE_BAZAAR, "https://cafebazaar.ir/app/?id=com.tessel.partsrace&ref=share\n\n"},
        {Store::MYKET, "https://myket.ir/app/com.tessel.partsrace/\n\n"},
    };
    // The words around the link are the same for all stores. Each link carries two newlines, so
    // the hashtag stands after a blank line.
    for (const Case& c : cases) {
        UseStore(c.store);
        EXPECT_EQ(SocialManager::GetShareText(),
                  std::string("Have you ever played Parts Race?\nDownload it for free from "
                              "here:\n") +
                      c.link + "#PartsRace")
            << static_cast<int>(c.store);
    }
    EXPECT_EQ(SocialManager::GetShareTitle(), "Share Parts Race");
    EXPECT_EQ(SocialManager::GetShareSubject(), "Parts Race");
}

TEST_F(SocialTest, StorePagesTakeTheStoreAppWhenInstalledAndTheWebPageOtherwise) {
    struct Case {
        Store store;
        std::vector<std::string> installed;
        const char* opened;  // empty: nothing
    };
    // Each of the three Android stores depends on its own app's package: when it is installed the
    // link uses that app's scheme, otherwise the web address. The APP_STORE row lists Google's
    // package to show that another store's app changes nothing.
    const Case cases[] = {
        {Store::GOOGLE_PLAY, {}, "https://play.google.com/store/apps/details?id=com.maker.other"},
        {Store::GOOGLE_PLAY, {"com.android.vending"}, "market://details?id=com.maker.other"},
        {Store::CAFE_BAZAAR, {}, "https://cafebazaar.ir/app/com.maker.other/"},
        {Store::CAFE_BAZAAR, {"com.farsitel.bazaar"}, "bazaar://details?id=com.maker.other"},
        {Store::MYKET, {}, "https://myket.ir/app/com.maker.other"},
        {Store::MYKET, {"ir.mservices.market"}, "myket://details?id=com.maker.other"},
        {Store::APP_STORE, {"com.android.vending"}, ""},
        {Store::UNDEFINED, {}, ""},
    };
    for (const Case& c : cases) {
        UseStore(c.store, c.installed);
        // The opener's list grows through the whole loop, so the count before the call tells a
        // case that opened nothing from an older entry still at the end.
        const size_t before = opener.opened().size();
        OS::OpenStorePage("com.maker.other");
        const std::string got = opener.opened().size() > before ? opener.opened().back() : "";
        EXPECT_EQ(got, c.opened) << static_cast<int>(c.store);
    }
    UseStore(Store::GOOGLE_PLAY);
    const size_t before = opener.opened().size();
    // Each id breaks the package name form in its own way: a space, a quote, a script address, a
    // line break with a second address, an empty part, a single part and no text at all.
    for (const char* hostile : {"com.maker.other x", "com.maker.\"other", "javascript:alert(1)",
                                "com.maker.other\nhttps://evil", "com..other", "other", ""})
        OS::OpenStorePage(hostile);
    EXPECT_EQ(opener.opened().size(), before);
    // One error for each of the seven ids. The log covers the whole test, so the count also shows
    // that the store table above logged no error, not even for the two stores without a page.
    EXPECT_EQ(tw.log().Count(Engine::LogLevel::Error), 7u);
    EXPECT_TRUE(OS::IsValidPackageName("ir.mservices.market"));
    // The answer comes from the configured package list: the same id is unknown here and found
    // once UseStore lists it.
    EXPECT_FALSE(OS::IsGameInstalled("com.maker.other"));
    UseStore(Store::GOOGLE_PLAY, {"com.maker.other"});
    EXPECT_TRUE(OS::IsGameInstalled("com.maker.other"));
}

TEST_F(SocialTest, RatePagesByStoreAndTheReviewSheetIsNotAvailableWithoutThePrompt) {
    UseStore(Store::GOOGLE_PLAY);
    OS::OpenRatePage();
    UseStore(Store::MYKET, {"ir.mservices.market"});
    OS::OpenRatePage();
    UseStore(Store::APP_STORE);
    OS::OpenRatePage();
    // Three calls leave two entries, because the App Store opens nothing. Myket, with its app
    // installed, gets a comment link where the store page test expects a details link.
    EXPECT_EQ(opener.opened(),
              (std::vector<std::string>{
                  "https://play.google.com/store/apps/details?id=com.tessel.partsrace",
                  "myket://comment?id=com.tessel.partsrace"}));
    OS::OpenRatePage(true);
    // The request for the review sheet runs over several frames through an object named Temp;
    // after four frames the error must be logged and the object gone.
    tw.Step(4);
    EXPECT_TRUE(
        tw.log().Contains(Engine::LogLevel::Error, "Google Play rate error: NO_REVIEW_FACILITY"));
    EXPECT_EQ(tw.world().activeScene().Find("Temp"), nullptr) << "the temporary object goes";
}

TEST_F(SocialTest, OneRequestAtATimeAndTheWebProfileOnlyWhenTheAppDidNotTakeOver) {
    UseStore(Store::GOOGLE_PLAY);
    auto* social = tw.world().CreateNode("Social")->AddComponent<SocialManager>();
    int done = 0;
    social->OpenInstagram([&] { ++done; });
    social->OpenInstagram([&] { ++done; });  // ignored: one is running
    // Long enough for the wait on the app to run out; as no pause comes in that time, the web
    // profile follows the app link.
    tw.StepSeconds(2.5);
    // The second callback is dropped, not kept for later, or done would reach 2.
    EXPECT_EQ(done, 1);
    EXPECT_EQ(opener.opened(),
              (std::vector<std::string>{"instagram://user?username=tessel_games",
                                        "https://www.instagram.com/tessel_games/"}));

    social->OpenInstagram([&] { ++done; });
    // Lets the app link go out before the pause, which must fall inside the wait to count as the
    // app taking over.
    tw.Step(10);
    tw.world().SetApplicationPaused(true);  // the app took over
    tw.Step();
    tw.world().SetApplicationPaused(false);
    tw.StepSeconds(2.5);
    EXPECT_EQ(done, 2);
    // Two entries from the first request and this one's app link make three; a web page would be
    // the fourth.
    EXPECT_EQ(opener.opened().size(), 3u) << "no web page after the app opened";
    EXPECT_FALSE(social->inProgress);
}

TEST_F(SocialTest, SharingTheIconWritesTheShareFolderThenOpensIt) {
    UseStore(Store::GOOGLE_PLAY);
    ::Test::ManualFileWriter writer;
    auto* social = tw.world().CreateNode("Social")->AddComponent<SocialManager>();
    social->ShareSimple();
    social->ShareSimple();  // pressed twice quickly: shared once
    tw.StepSeconds(0.5);
    ASSERT_EQ(writer.pending(), 1u) << "the icon's copy into the data folder, off the frame";
    // The first stage copies the icon out of the streaming data, and sharing goes on only when
    // that copy has finished.
    EXPECT_EQ(writer.next().copyFrom.string(), Utils::DFile::GetStreamingDataPath("Icon.jpg"));
    writer.CompleteAll();
    tw.StepSeconds(0.5);
    // The second stage queues two writes; the checks below look for the icon and Share.txt in the
    // Share folder.
    EXPECT_EQ(writer.pending(), 2u);
    EXPECT_TRUE(opener.opened().empty()) << "not before the files are there";
    writer.CompleteAll();
    tw.Step();
    const std::filesystem::path share = tw.dataDir() / "Share";
    EXPECT_TRUE(std::filesystem::exists(share / "Icon.jpg"));
    std::ifstream text(share / "Share.txt");
    std::string title;
    std::getline(text, title);
    EXPECT_EQ(title, "Share Parts Race");
    ASSERT_EQ(opener.opened().size(), 1u);
    // canonical needs an existing folder and resolves links in the path, so it can be called only
    // after the writes are complete.
    EXPECT_EQ(opener.opened()[0], Engine::UriOpener::FileUri(std::filesystem::canonical(share)));
    EXPECT_FALSE(social->inProgress);
    EXPECT_FALSE(Utils::DSocial::ShareImage("/etc/passwd", "t", "s", "x")) << "outside the data";
}

}  // namespace
