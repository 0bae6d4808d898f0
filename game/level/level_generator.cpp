/*
 * Swaps the current level for the one a LoadLevel event asks for. The old node is destroyed first,
 * then the template is loaded and instantiated, and level points at the result for others to read.
 * A level that cannot be loaded ends the program with an error.
 */
#include "game/level/level_generator.h"

#include <string>

#include "engine/assets/assets.h"
#include "engine/platform/application.h"
#include "framework/core/events/event_manager.h"
#include "framework/core/events/events.h"
#include "framework/core/singleton/singleton.h"
#include "framework/core/utils/d_node.h"

using namespace Engine;

void LevelGenerator::Awake() {
    Singleton::SetInstance(this, instance);
}

void LevelGenerator::OnEnable() {
    if (registered_) return;
    registered_ = true;
    EventManager::AddListener<Events::Progression::LoadLevel>(
        this, [this](const Events::Progression::LoadLevel& e) { OnLoadLevel(e); });
}

void LevelGenerator::OnLoadLevel(const Events::Progression::LoadLevel& data) {
    if (Node* old = level.Get()) Utils::DNode::DestroySafe(old);
    // Leaves level empty if the load below fails, instead of referring to the destroyed node.
    level.Reset();
    // Number 7 gives "Levels/Level7", with no padding.
    const std::string path = "Levels/Level" + std::to_string(data.levelNumber);
    TemplateRef levelTemplate = Resources::Load(path);
    if (!levelTemplate) {
        // A race without its track could only wait for ever.
        Log::Error("Level template {} could not be loaded", path);
        Application::QuitWithError("Level " + std::to_string(data.levelNumber) +
                                   " could not be loaded");
        return;
    }
    level = Instantiate(levelTemplate, Vector3(0), Quaternion(1, 0, 0, 0));
}

void RegisterLevelGeneratorTypes() {
    Reflect::Component<LevelGenerator>("LevelGenerator");
}
