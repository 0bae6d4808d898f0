#include "game/autoplay/autoplay.h"

#include <set>

#include "engine/ui/ui.h"
#include "framework/core/events/event_manager.h"
#include "framework/core/events/events.h"
#include "framework/core/startup/scene_transition_manager.h"
#include "framework/progression/gem_manager.h"
#include "framework/progression/level_manager.h"
#include "framework/progression/score_manager.h"
#include "game/editor/model_handler.h"
#include "game/level/level_generator.h"
#include "game/state/game_manager.h"
#include "game/walls/wall.h"

using namespace Engine;

namespace {
constexpr double kMaxRaceSeconds = 150;
}

std::string Autoplay::ChooseDna(const Node& level) {
    std::set<char> parts;
    std::vector<const Node*> stack{&level};
    while (!stack.empty()) {
        const Node* n = stack.back();
        stack.pop_back();
        if (n->CompareTag("Road")) {
            const std::string& name = n->name();
            if (name.find("Stony") != std::string::npos) parts.insert('O');
            else if (name.find("Water") != std::string::npos) parts.insert('B');
            else if (name.find("Treadmill") != std::string::npos) parts.insert('H');
            else if (name.find("Road") != std::string::npos) parts.insert('R');
        }
        if (n->GetComponent<Wall>()) parts.insert('T');
        for (auto& c : n->children()) stack.push_back(c.get());
    }
    return std::string(parts.begin(), parts.end());  // std::set keeps "BHORT" order
}

void Autoplay::OnEnable() {
    if (registered_) return;
    registered_ = true;
    using namespace Events;
    EventManager::AddListener<Core::Init>(this, [this] {
        resultIn_ = false;
        StartRoutine(PlayLevel());
    });
    EventManager::AddListener<Progression::Win>(this, [this] {
        resultIn_ = true;
        won_ = true;
    });
    EventManager::AddListener<Progression::Fail>(this, [this] {
        resultIn_ = true;
        won_ = false;
    });
}

Routine Autoplay::TapNode(const std::string& path) {
    Node* target = World::Current().FindNode(path);
    auto* rect = target ? target->GetComponent<RectTransform>() : nullptr;
    if (!rect) {
        Log::Error("Autoplay: no button {}", path);
        co_return;
    }
    const Rect r = rect->ScreenRect();
    const Vector2 at(r.x + r.width / 2, r.y + r.height / 2);
    World::Current().input().QueuePointerDown(at);
    co_await RealSeconds(0.1);
    World::Current().input().QueuePointerUp(at);
    co_await RealSeconds(0.1);
}

Routine Autoplay::PlayLevel() {
    // Read now: a win moves the level manager on to the next level.
    const LevelManager* levels = LevelManager::instance.Get();
    const bool bonus = levels && levels->IsBonusLevel();
    const int levelNumber = !levels ? 0 : bonus ? levels->GetBonusLevelNumber() : levels->GetCommonLevelNumber();
    co_await RealSeconds(0.5);
    Node* level = LevelGenerator::instance ? LevelGenerator::instance->level.Get() : nullptr;
    const std::string dna = level ? ChooseDna(*level) : std::string("R");
    for (char part : dna) {
        co_await TapNode(std::string(1, part) + "Button");
        co_await RealSeconds(0.15);
    }
    co_await RealSeconds(ModelHandler::MODEL_CHANGE_TIME + 0.2);
    co_await TapNode("RaceButton");
    co_await Until([] { return GameManager::instance && GameManager::instance->gameState == GameManager::GameState::RACE; });
    co_await RealSeconds(0.6);
    // The first tap of the race sets every vehicle going.
    const Vector2 centre(Screen::width() / 2.0f, Screen::height() * 0.6f);
    World::Current().input().QueuePointerDown(centre);
    co_await NextFrame();
    World::Current().input().QueuePointerUp(centre);
    const double started = Time::time();
    co_await Until([this, started] { return resultIn_ || Time::time() - started > kMaxRaceSeconds; });
    LevelResult result{levelNumber,
                       bonus,
                       ModelHandler::instance ? ModelHandler::instance->dna : dna,
                       resultIn_,
                       won_ && resultIn_,
                       Time::time() - started,
                       GemManager::instance ? GemManager::instance->GetGemCount() : 0,
                       ScoreManager::instance ? ScoreManager::instance->GetScore() : 0};
    if (onLevel) onLevel(result);
    ++played_;
    co_await RealSeconds(1.0);
    if (played_ >= levelsToPlay) {
        if (onDone) onDone();
        co_return;
    }
    // Until the result menus restart the level, the bot does.
    if (auto* transitions = SceneTransitionManager::instance.Get()) transitions->RestartGameScene();
}
