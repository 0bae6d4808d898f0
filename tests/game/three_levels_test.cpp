// Three levels won from a cold start: the real start-up scene, the real game scene, the race and
// the UI, with the bot tapping the part buttons and race as a player would. Checks the screens
// each phase shows and what the save files hold after every win.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/core/core.h"
#include "engine/platform/platform.h"
#include "framework/core/utils/d_random.h"
#include "framework/progression/gem_manager.h"
#include "framework/progression/score_manager.h"
#include "game/autoplay/autoplay.h"
#include "game/state/game_manager.h"
#include "game/ui/ui_manager.h"
#include "tests/support/test_world.h"

using namespace Engine;
using State = GameManager::State;
using Strings = std::vector<std::string>;

namespace {

constexpr int WINS = 3;
constexpr int MAX_PLAYS = 8;          // the rivals may win a race now and then
constexpr int MAX_FRAMES = 60 * 150;  // eight plays take far less

// The int32 fields of a save file after its version, read as little-endian numbers.
std::vector<int32_t> SavedInts(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    std::vector<int32_t> ints;
    for (size_t i = 4; i + 4 <= bytes.size(); i += 4) {
        uint32_t v = 0;
        for (int k = 0; k < 4; ++k)
            v |= static_cast<uint32_t>(bytes[i + static_cast<size_t>(k)]) << (8 * k);
        ints.push_back(static_cast<int32_t>(v));
    }
    return ints;
}

struct Phase {
    State state;
    Strings stack;  // on the last frame of the phase
};

// The save files and the managers' values as the next level loads (or at the end).
struct Saved {
    std::vector<int32_t> progress, gems, score;
    int32_t gemCount = -1, scoreNow = -1, highscore = -1;
};

class ThreeLevelsTest : public ::testing::Test {
  protected:
    // The rivals' draws decide some races; a fixed seed makes the run the same every time.
    void SetUp() override {
        savedRandom = Utils::DRandom::R();
        Utils::DRandom::R() = Utils::DRandom::Generator(1);
    }
    void TearDown() override { Utils::DRandom::R() = savedRandom; }

    Utils::DRandom::Generator savedRandom{1};
    ::Test::TestWorld tw;
    std::vector<Phase> phases;
    std::vector<Autoplay::LevelResult> results;
    std::vector<Saved> saved;  // after each win
    int wins = 0;
    bool done = false;

    std::filesystem::path Save(const char* name) const { return tw.dataDir() / "Saves" / name; }

    Strings StackNow() const {
        Strings names;
        if (const UiManager* ui = UiManager::instance.Get())
            for (const auto& e : ui->stack)
                if (e) names.push_back(e->node()->name());
        return names;
    }

    void Play() {
        ASSERT_TRUE(SceneManager::LoadScene("StartupScene"));
        Node* botNode = tw.world().CreateNode("Autoplay");
        tw.world().DontDestroyOnLoad(botNode);
        auto* bot = botNode->AddComponent<Autoplay>();
        bot->levelsToPlay = MAX_PLAYS;
        // Plain plays: race, then the result menu; no second chances, skips or experiments.
        bot->takeSecondChance = false;
        bot->skipEvery = 0;
        bot->experimentOnRace = 0;
        bot->visitScreens = false;  // the plain phases of a level, nothing around them
        bot->onLevel = [this](const Autoplay::LevelResult& r) {
            results.push_back(r);
            if (r.won) ++wins;
        };
        bot->onDone = [this] { done = true; };

        State last = State::NONE;
        Strings lastStack;
        for (int frame = 0; frame < MAX_FRAMES && !done && static_cast<int>(saved.size()) < WINS;
             ++frame) {
            // Frames here run far faster than real ones; each write finishes within its frame,
            // as it would on a device, so a loaded disk cannot leave a save a whole level behind.
            Platform::fileWriter().WaitIdle();
            tw.Step();
            const State now = GameManager::instance ? GameManager::instance->state : State::NONE;
            if (now != last) {
                if (last == State::READY_TO_PLAY || last == State::PLAYING || last == State::WON ||
                    last == State::FAILED)
                    phases.push_back({last, lastStack});
                // A second has passed since the win: its saves are on disk.
                if (last == State::WON) ReadSaves();
                last = now;
            }
            lastStack = StackNow();
        }
    }

    void ReadSaves() {
        Platform::fileWriter().WaitIdle();
        Saved s{SavedInts(Save("progress.bin")), SavedInts(Save("gems.bin")),
                SavedInts(Save("score.bin"))};
        if (GemManager::instance) s.gemCount = GemManager::instance->GetGemCount();
        if (ScoreManager::instance) {
            s.scoreNow = ScoreManager::instance->GetScore();
            s.highscore = ScoreManager::instance->GetHighscore();
        }
        saved.push_back(s);
    }
};

TEST_F(ThreeLevelsTest, ThreeWonLevelsShowEachPhasesScreensAndAdvanceTheSaves) {
    Play();
    ASSERT_EQ(saved.size(), static_cast<size_t>(WINS)) << results.size() << " plays";

    // Each play: waiting, racing, then won or failed, with the screens of a common level.
    const Strings waiting = {"StartMenu", "LevelNumberIndicator", "ProgressBar", "ScoreGroup"};
    const Strings racing = {"LevelNumberIndicator", "ProgressBar", "ScoreGroup", "InGameMenu"};
    const Strings won = {"WinMenu"};
    const Strings failed = {"FailMenu"};
    ASSERT_EQ(phases.size(), 3 * results.size());
    int level = 1;
    for (size_t play = 0; play < results.size(); ++play) {
        SCOPED_TRACE("play " + std::to_string(play + 1));
        EXPECT_EQ(results[play].level, level);
        EXPECT_EQ(phases[3 * play].state, State::READY_TO_PLAY);
        EXPECT_EQ(phases[3 * play].stack, waiting);
        EXPECT_EQ(phases[3 * play + 1].state, State::PLAYING);
        EXPECT_EQ(phases[3 * play + 1].stack, racing);
        EXPECT_EQ(phases[3 * play + 2].state, results[play].won ? State::WON : State::FAILED);
        EXPECT_EQ(phases[3 * play + 2].stack, results[play].won ? won : failed);
        if (results[play].won) ++level;
    }

    // After each win: the next common level, the gem balance, the score and the best score.
    for (size_t i = 0; i < saved.size(); ++i) {
        SCOPED_TRACE("win " + std::to_string(i + 1));
        const Saved& s = saved[i];
        ASSERT_GE(s.progress.size(), 1u);
        EXPECT_EQ(s.progress[0], static_cast<int32_t>(i) + 2);
        ASSERT_EQ(s.gems.size(), 1u);
        EXPECT_EQ(s.gems[0], s.gemCount);
        ASSERT_EQ(s.score.size(), 2u);
        EXPECT_EQ(s.score[0], s.scoreNow);
        EXPECT_EQ(s.score[1], s.highscore);
        EXPECT_GE(s.score[1], s.score[0]);
    }
}

}  // namespace
