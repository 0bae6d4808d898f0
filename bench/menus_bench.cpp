// Opening and closing the menus around the race in the real game scene, headless with the null
// renderer (so the UI is laid out and its draw lists built every frame): the frame each menu
// opens in and the frame it closes in against the median frame of the editor phase (goal: at
// most twice), and heap allocations per frame while the menu stays open (goal: none).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/allocation_count.h"
#include "bench/support/bench_data_dir.h"
#include "engine/assets/assets.h"
#include "engine/core/core.h"
#include "engine/platform/platform.h"
#include "engine/render/null_render_backend.h"
#include "engine/render/render.h"
#include "framework/common_ui/rate_offer.h"
#include "framework/core/ui/ui.h"
#include "framework/core/ui/ui_manager_base.h"
#include "game/state/game_manager.h"

using namespace Engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kEditorFrames = 240;
constexpr int kOpenFrames = 120;  // a menu stays open this long, its pop-in over after 30
constexpr int kSettleFrames = 30;
constexpr int kAgainRounds = 15;

struct Menu {
    const char* name;
    const char* screen;  // its node under the canvas
    const char* show;    // methods of the main UI manager
    const char* hide;    // none: the screen's back key closes it
    int openFrames;      // long enough for its way out to be there
};
// The rating prompt's close button, which its back key waits for, comes in only after a delay.
constexpr int kRatingOpenFrames =
    kOpenFrames + static_cast<int>(RateOffer::CLOSE_BUTTON_DELAY / kFrame);
const Menu kMenus[] = {
    {"settings", "SettingsMenu", "ShowSettingsMenu", "HideSettingsMenu", kOpenFrames},
    {"challenges", "ChallengesMenu", "ShowChallengesMenu", "HideChallengesMenu", kOpenFrames},
    {"rating", "RateOffer", "ShowRateOffer", "", kRatingOpenFrames},
    {"message", "MessageBox", "ShowMessage", "", kOpenFrames}};

double Micros(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

struct GameScene {
    Bench::BenchDataDir data;  // first in, last out: the world's teardown still saves
    World world;
    RenderSystem render{std::make_unique<NullRenderBackend>()};

    GameScene() {
        Log::SetConsoleLevel(LogLevel::Error);
        world.AddSystem(&render);
        SceneManager::LoadScene("StartupScene");
        for (int i = 0; i < 1200 && !Ready(); ++i) world.Step(kFrame);
        world.StepSeconds(2, kFrame);  // the start menu's bar is in
    }
    ~GameScene() { world.RemoveSystem(&render); }
    static bool Ready() {
        return UiManagerBase::main && GameManager::instance &&
               GameManager::instance->state == GameManager::State::READY_TO_PLAY;
    }
    double TimedFrame() {
        const auto start = std::chrono::steady_clock::now();
        world.Step(kFrame);
        return Micros(std::chrono::steady_clock::now() - start);
    }
    void Invoke(const char* method) {
        if (std::string(method) == "ShowMessage")
            UiManagerBase::main->Invoke(method, {std::string("Please try again later")});
        else
            UiManagerBase::main->Invoke(method);
    }
    // The menu's own way out, as its close button takes it.
    void Close(const Menu& menu) {
        if (*menu.hide) {
            Invoke(menu.hide);
            return;
        }
        if (auto* element = Screen(menu)->GetComponent<UiElement>()) element->HandleBackButton();
    }
    static Node* Screen(const Menu& menu) {
        return UiManagerBase::main->canvas->node()->Find(menu.screen);
    }
};

double Median(std::vector<double> values) {
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

struct MenuFigures {
    std::vector<double> open, close;
    double worstExtraAllocs = -1e9;
};

void MenusOpenAndClose(benchmark::State& state) {
    GameScene scene;
    if (!GameScene::Ready()) {
        state.SkipWithError("the game scene did not come up");
        return;
    }
    for (auto _ : state) {
        std::vector<double> editor;
        const long editorStart = Bench::AllocationCount();
        for (int i = 0; i < kEditorFrames; ++i) editor.push_back(scene.TimedFrame());
        const double editorAllocs =
            static_cast<double>(Bench::AllocationCount() - editorStart) / kEditorFrames;
        state.counters["editor_allocs_per_frame"] = editorAllocs;
        const double median = Median(editor);
        state.counters["editor_median_us"] = median;
        // The first round meets every text and tween for the first time; the later ones are
        // the menus as a player opens them again, their frames' median kept, so one frame the
        // machine stole does not decide.
        std::vector<MenuFigures> again(std::size(kMenus));
        for (int round = 1; round <= 1 + kAgainRounds; ++round)
            for (size_t m = 0; m < std::size(kMenus); ++m) {
                const Menu& menu = kMenus[m];
                auto start = std::chrono::steady_clock::now();
                scene.Invoke(menu.show);
                scene.world.Step(kFrame);
                const double open = Micros(std::chrono::steady_clock::now() - start);
                for (int i = 0; i < kSettleFrames; ++i) scene.world.Step(kFrame);
                const long before = Bench::AllocationCount();
                const int openFrames = menu.openFrames - kSettleFrames;
                for (int i = 0; i < openFrames; ++i) scene.world.Step(kFrame);
                const double perFrame =
                    static_cast<double>(Bench::AllocationCount() - before) / openFrames;
                start = std::chrono::steady_clock::now();
                scene.Close(menu);
                scene.world.Step(kFrame);
                const double close = Micros(std::chrono::steady_clock::now() - start);
                scene.world.StepSeconds(1, kFrame);
                // A menu left open would sit over the ones measured after it.
                if (Ui::IsActive(GameScene::Screen(menu))) {
                    state.SkipWithError(
                        (std::string("the ") + menu.name + " menu did not close").c_str());
                    return;
                }
                // Beyond what the editor phase itself allocates per frame.
                const double extra = perFrame - editorAllocs;
                if (round == 1) {
                    const std::string name = std::string(menu.name) + "_first";
                    state.counters[name + "_open_us"] = open;
                    state.counters[name + "_close_us"] = close;
                    state.counters[name + "_extra_allocs_per_frame"] = extra;
                    continue;
                }
                again[m].open.push_back(open);
                again[m].close.push_back(close);
                again[m].worstExtraAllocs = std::max(again[m].worstExtraAllocs, extra);
            }
        double worstRatio = 0;
        for (size_t m = 0; m < std::size(kMenus); ++m) {
            const std::string name = kMenus[m].name;
            const double open = Median(again[m].open), close = Median(again[m].close);
            state.counters[name + "_open_us"] = open;
            state.counters[name + "_close_us"] = close;
            state.counters[name + "_extra_allocs_per_frame"] = again[m].worstExtraAllocs;
            worstRatio = std::max({worstRatio, open / median, close / median});
        }
        state.counters["worst_again_vs_median"] = worstRatio;
    }
}

}  // namespace

BENCHMARK(MenusOpenAndClose)->Iterations(1)->Unit(benchmark::kMillisecond);
