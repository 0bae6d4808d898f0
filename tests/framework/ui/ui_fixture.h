/*
 * Supplies the UI manager tests with a small world, a manager that opens up some members of its
 * base class, and screens that log their own hooks. UiManagerFixture builds a canvas below a root
 * node and puts the manager on that root. MakeScreen adds screens that write into the fixture's
 * one journal, and RaiseInit sends the event on which the manager hides its screens and empties
 * its stack. Screens that should start hidden have to be made before that event.
 */
#pragma once
// A test world with the event bus and a UI manager whose canvas holds recording screens.
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "engine/ui/ui.h"
#include "framework/core/events/event_manager.h"
#include "framework/core/ui/ui_manager_base.h"
#include "tests/support/test_world.h"

namespace Test {

// Writes every hook call into a shared journal as "<name>.<hook>".
class RecordingScreen : public UiElement {
  public:
    // Not owned. While it is null the hooks log nothing; MakeScreen points it at the fixture's
    // journal.
    std::vector<std::string>* journal = nullptr;
    // This flag and the next are the answers of the two RequiresData hooks, so a test can change
    // them between calls.
    bool showNeedsData = false;
    bool hideNeedsData = false;
    // Written by the data hooks alone; the hooks without data leave the previous value in place.
    std::any lastData;

    void OnShow() override { Note("OnShow"); }
    void OnShow(const std::any& data) override {
        lastData = data;
        Note("OnShow(data)");
    }
    void OnHide() override { Note("OnHide"); }
    void OnHide(const std::any& data) override {
        lastData = data;
        Note("OnHide(data)");
    }
    bool OnShowRequiresData() override { return showNeedsData; }
    bool OnHideRequiresData() override { return hideNeedsData; }

  private:
    void Note(const char* hook) {
        if (journal) journal->push_back(node()->name() + "." + hook);
    }
};
// Adds only a type of its own, to tell screens apart in lookups by type.
class OtherScreen : public RecordingScreen {};

class TestUiManager : public UiManagerBase {
  public:
    using UiManagerBase::Get;
    using UiManagerBase::IsActive;
    using UiManagerBase::IsElementOfType;
    std::vector<std::string> calls;
    int initCount = 0;

  protected:
    void Init() override {
        ++initCount;
        RegisterMethod("ShowSettingsMenu", [this] { calls.push_back("ShowSettingsMenu"); });
        RegisterMethod<std::string>("ShowMessage", [this](const std::string& text) {
            calls.push_back("ShowMessage " + text);
        });
        RegisterMethod<int32_t>("ShowChallengeAfterSceneLoad", [this](int32_t number) {
            calls.push_back("Challenge " + std::to_string(number));
        });
    }
};

class UiManagerFixture : public ::testing::Test {
  protected:
    UiManagerFixture() {
        Engine::Screen::SetSize(1080, 1920);
        tw.world().CreateNode("Managers")->AddComponent<EventManager>();
        Engine::Node* root = tw.world().CreateNode("UI");
        canvasNode = tw.world().CreateNode("Canvas", root);
        canvasNode->AddComponent<Engine::Canvas>();
        scaler = canvasNode->AddComponent<Engine::CanvasScaler>();
        // Added last, when the canvas and its scaler are already in place below the root.
        manager = root->AddComponent<TestUiManager>();
    }
    ~UiManagerFixture() override {
        // The screen settings are global. DPI and safe area are reset here too, because single
        // tests change them.
        Engine::Screen::SetSize(576, 1024);
        Engine::Screen::SetDpi(160);
        Engine::Screen::SetSafeArea({});
    }

    // Without a parent the screen goes directly below the canvas, which makes it a top-level
    // screen for the manager. T has to derive from RecordingScreen, or at least have a matching
    // journal.
    template <class T = RecordingScreen>
    T* MakeScreen(const char* name, Engine::Node* parent = nullptr) {
        Engine::Node* n = tw.world().CreateNode(name, parent ? parent : canvasNode);
        n->AddComponent<Engine::RectTransform>()->Stretch();
        n->AddComponent<Engine::CanvasGroup>();
        auto* screen = n->AddComponent<T>();
        screen->journal = &journal;
        return screen;
    }
    void RaiseInit() { EventManager::Call<Events::Core::Init>(); }

    TestWorld tw{0.01f};
    Engine::Node* canvasNode = nullptr;
    Engine::CanvasScaler* scaler = nullptr;
    TestUiManager* manager = nullptr;
    std::vector<std::string> journal;
};

}  // namespace Test
