/*
 * Tests the application's process-wide services: choosing the data folder from the environment,
 * telling components and listeners about pauses, and passing quit and background requests to the
 * current world. The folder tests change real environment variables through a scoped helper that
 * puts them back. The other tests create a test world first, which receives the requests and whose
 * log and exit code they check.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>

#include "engine/platform/platform.h"
#include "tests/support/test_world.h"

namespace fs = std::filesystem;
using Engine::Application;

namespace {

// Sets an environment variable for one scope.
class EnvVar {
  public:
    // A null value removes the variable, which differs from setting it to an empty string. The
    // name is kept as a pointer, so it must outlive the object, as a literal does.
    EnvVar(const char* name, const char* value) : name_(name) {
        // Copied into a string at once, because the setenv below may invalidate the pointer that
        // getenv returned.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~EnvVar() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

class PauseProbe : public Engine::Component {
  public:
    void OnApplicationPause(bool paused) override { heard.push_back(paused); }
    std::vector<bool> heard;
};

}  // namespace

TEST(Application, DataFolderFollowsXdgThenHome) {
    {
        EnvVar xdg("XDG_DATA_HOME", "/xdg/data");
        EXPECT_EQ(Application::DefaultPersistentDataPath(), fs::path("/xdg/data/racer"));
    }
    // An empty value counts as not set, so the choice falls through to HOME.
    EnvVar xdg("XDG_DATA_HOME", "");
    EnvVar home("HOME", "/home/player");
    EXPECT_EQ(Application::DefaultPersistentDataPath(),
              fs::path("/home/player/.local/share/racer"));
}

TEST(Application, WithoutHomeTheDataFolderIsPrivateOrRefused) {
    ::Test::TempDir temp;
    EnvVar tmpdir("TMPDIR", temp.path().c_str());
    EnvVar xdg("XDG_DATA_HOME", "");
    EnvVar home("HOME", "");
    // The user id in the name keeps users who share one temporary folder apart.
    const fs::path own = temp.path() / ("racer-" + std::to_string(::geteuid()));
    EXPECT_EQ(Application::DefaultPersistentDataPath(), own);
    // The call has created the folder, open to its owner alone.
    EXPECT_EQ(fs::status(own).permissions() & fs::perms::all, fs::perms::owner_all);
    // One that others can enter may have been planted: refused, not used.
    fs::permissions(own, fs::perms::all);
    Engine::LogCapture log;
    EXPECT_EQ(Application::DefaultPersistentDataPath(), fs::path());
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "is not a private folder of this user"));
    // Removed first, since a link cannot be created over an existing entry. A link in the folder's
    // place gives the empty path as well.
    fs::remove(own);
    fs::create_symlink(temp.path(), own);
    EXPECT_EQ(Application::DefaultPersistentDataPath(), fs::path());
}

TEST(Application, TheTestWorldInstallsItsDataFolder) {
    ::Test::TestWorld tw;
    EXPECT_EQ(Application::persistentDataPath(), tw.dataDir());
    EXPECT_EQ(Application::platform(), "Linux");
}

TEST(Application, PauseReachesComponentsAndListenersOncePerChange) {
    ::Test::TestWorld tw;
    auto* probe = tw.world().CreateNode("probe")->AddComponent<PauseProbe>();
    tw.Step();
    std::vector<bool> listened;
    const size_t id = Application::AddPauseListener([&](bool p) { listened.push_back(p); });
    Application::SetPaused(true);
    // Repeating the current state is no change, so neither the listener nor the component hears
    // it.
    Application::SetPaused(true);
    EXPECT_TRUE(Application::isPaused());
    Application::SetPaused(false);
    Application::RemovePauseListener(id);
    // The listener is gone by now, so only the component hears this third change.
    Application::SetPaused(true);
    EXPECT_EQ(listened, (std::vector<bool>{true, false}));
    EXPECT_EQ(probe->heard, (std::vector<bool>{true, false, true}));
}

TEST(Application, QuitAndBackgroundGoToTheWorld) {
    ::Test::TestWorld tw;
    int sent = 0;
    tw.world().sendToBackgroundHandler = [&] { ++sent; };
    Application::SendToBackground();
    EXPECT_EQ(sent, 1);
    // Going to the background calls the world's handler and must not count as a request to quit.
    EXPECT_FALSE(tw.world().quitRequested());
    Application::Quit();
    EXPECT_TRUE(tw.world().quitRequested());
}

// The exit code only moves towards failure here: 0 after a plain quit, 1 once an error is
// reported, and still 1 after another plain quit.
TEST(Application, QuitWithErrorLogsTheReasonAndEndsWithAFailure) {
    ::Test::TestWorld tw;
    Application::Quit();
    EXPECT_EQ(tw.world().exitCode(), 0);
    Application::QuitWithError("Level 7 could not be loaded");
    EXPECT_TRUE(tw.world().quitRequested());
    EXPECT_EQ(tw.world().exitCode(), 1);
    EXPECT_TRUE(tw.log().Contains(Engine::LogLevel::Error,
                                  "Level 7 could not be loaded; the game cannot go on"));
    Application::Quit();  // a later plain quit keeps the failure
    EXPECT_EQ(tw.world().exitCode(), 1);
}
