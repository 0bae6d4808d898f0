#include "framework/core/save/game_save_manager.h"

#include <algorithm>

#include "engine/assets/reflection.h"
#include "framework/core/save/game_save.h"
#include "framework/core/singleton/singleton.h"
#include "framework/core/startup/resource_manager.h"

namespace Internal {

void GameSaveManager::Awake() {
    Singleton::SetInstance(this, instance);
}

void GameSaveManager::Start() {
    ResourceManager* loading = ResourceManager::instance.Get();
    if (!loading) {
        // Tools and tests without the start-up sequence still get their files written.
        Init();
        return;
    }
    Engine::Ref<GameSaveManager> self(this);
    loading->AddToLoadingQueue(
        [self] {
            if (self) self->Init();
        },
        "GameSaveManager");
}

void GameSaveManager::Init() {
    if (draining_) return;
    draining_ = true;
    StartRoutine(DrainQueue());
}

void GameSaveManager::Save(std::string_view name, std::vector<uint8_t> data) {
    auto queued = std::find_if(saveQueue.begin(), saveQueue.end(),
                               [&](const SaveQueueElement& e) { return e.name == name; });
    if (queued != saveQueue.end()) {
        queued->data = std::move(data);
        return;
    }
    saveQueue.push_back({std::string(name), std::move(data)});
    if (saveQueue.size() > MAX_SAVE_QUEUE_SIZE) saveQueue.pop_back();
}

Engine::Routine GameSaveManager::DrainQueue() {
    for (;;) {
        while (!saveQueue.empty()) {
            SaveQueueElement element = std::move(saveQueue.front());
            saveQueue.pop_front();
            writing_ = true;
            const Engine::WriteTicket write =
                GameSave::SaveAsync(element.name, std::move(element.data));
            while (!write.done()) co_await Engine::NextFrame();
            writing_ = false;
            GameSave::ReportWrite(element.name, write.result());
        }
        co_await Engine::NextFrame();
    }
}

}  // namespace Internal

void RegisterGameSaveManagerTypes() {
    Engine::Reflect::Component<Internal::GameSaveManager>("GameSaveManager");
}
