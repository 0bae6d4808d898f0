/*
 * Carries queued saves to the file writer and tells the player when saving fails. Save puts bytes
 * in `saveQueue`; DrainQueue, a routine resumed once a frame, moves the front element to
 * `inFlight` through SubmitFront and clears finished writes through ReportFinished. Flush takes
 * the same steps directly, without waiting for frames or for the previous write. Both work on the
 * same two queues, and failed writes from either end in SavingFailed.
 */
#include "framework/core/save/game_save_manager.h"

#include <algorithm>
#include <thread>

#include "engine/assets/reflection.h"
#include "engine/core/log.h"
#include "framework/core/save/game_save.h"
#include "framework/core/singleton/singleton.h"
#include "framework/core/startup/resource_manager.h"
#include "framework/core/ui/ui_manager_base.h"

namespace Internal {

namespace {
// Long enough after the game's screen appears that the message is not lost in its start.
constexpr float TELL_PLAYER_DELAY_SECONDS = 1;
}  // namespace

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
    // The loading queue may run the step after this component is gone, so the reference is tested
    // there.
    Engine::Ref<GameSaveManager> self(this);
    loading->AddToLoadingQueue(
        [self] {
            if (self) self->Init();
        },
        "GameSaveManager");
}

void GameSaveManager::Init() {
    // A second call must not start a second drain loop over the same queues.
    if (draining_) return;
    draining_ = true;
    StartRoutine(DrainQueue());
}

void GameSaveManager::Save(std::string_view name, std::vector<uint8_t> data) {
    if (blocked.contains(name)) return;
    auto queued = std::find_if(saveQueue.begin(), saveQueue.end(),
                               [&](const SaveQueueElement& e) { return e.name == name; });
    if (queued != saveQueue.end()) {
        queued->data = std::move(data);
        return;
    }
    saveQueue.push_back({std::string(name), std::move(data)});
    // The newest element is the one dropped: with 50 waiting, a save of a 51st name is added and
    // removed at once, and the older ones keep their places.
    if (saveQueue.size() > MAX_SAVE_QUEUE_SIZE) saveQueue.pop_back();
}

void GameSaveManager::Block(std::string_view name) {
    if (!blocked.emplace(name).second) return;
    // Bytes queued before the block must go too; a write already in flight is not stopped.
    std::erase_if(saveQueue, [&](const SaveQueueElement& e) { return e.name == name; });
    SavingFailed(fmt::format("\"{}\" exists but cannot be read, so it is left as it is", name),
                 false);
}

void GameSaveManager::KeepBackup(std::string_view name) {
    keepBackup.emplace(name);
}

void GameSaveManager::SubmitFront() {
    SaveQueueElement element = std::move(saveQueue.front());
    saveQueue.pop_front();
    const auto keep = keepBackup.find(element.name);
    const bool withBackup = keep == keepBackup.end();
    // The mark serves one write; later ones back up again.
    if (!withBackup) keepBackup.erase(keep);
    Engine::WriteTicket ticket =
        GameSave::SaveAsync(element.name, std::move(element.data), withBackup);
    inFlight.push_back({std::move(element.name), std::move(ticket)});
}

void GameSaveManager::ReportFinished() {
    while (!inFlight.empty() && inFlight.front().ticket.done()) {
        // `result` refers into the front element, so the pop comes last.
        const Engine::FileWriteResult& result = inFlight.front().ticket.result();
        if (!result.ok) {
            SavingFailed(result.error, true);
        } else if (!result.backupError.empty()) {
            Engine::Log::Error("Could not back up \"{}\": {}", inFlight.front().name,
                               result.backupError);
        }
        inFlight.pop_front();
    }
}

Engine::Routine GameSaveManager::DrainQueue() {
    for (;;) {
        // A write that ends at once lets the next one start in the same frame.
        for (;;) {
            ReportFinished();
            // The next file waits until `inFlight` is empty, which keeps this loop to one write at
            // a time.
            if (!inFlight.empty() || saveQueue.empty()) break;
            SubmitFront();
        }
        co_await Engine::NextFrame();
    }
}

bool GameSaveManager::Flush(std::chrono::milliseconds wait) {
    while (!saveQueue.empty()) SubmitFront();
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        ReportFinished();
        // With a zero wait the deadline has already come, so the loop reports once and leaves
        // without sleeping.
        if (inFlight.empty() || std::chrono::steady_clock::now() >= deadline) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Without a wait, writes still running are expected and are left for DrainQueue to report.
    if (!inFlight.empty() && wait.count() > 0)
        Engine::Log::Error("{} save files were still being written when the game stopped waiting",
                           inFlight.size());
    return inFlight.empty();
}

void GameSaveManager::FlushAtQuit() {
    if (GameSaveManager* saves = instance.Get()) saves->Flush(QUIT_FLUSH_LIMIT);
}

void GameSaveManager::OnApplicationPause(bool paused) {
    // The system may end a game in the background without a word.
    if (paused) Flush();
}

void GameSaveManager::SavingFailed(std::string_view why, bool writeFailed) {
    if (cannotSave_) {
        Engine::Log::Info("Still cannot save: {}", why);
        return;
    }
    cannotSave_ = true;
    const std::string message = fmt::format("Progress cannot be saved: {}", why);
    if (writeFailed)
        Engine::Log::Exception(message);
    else
        Engine::Log::Error(message);
    StartRoutine(TellPlayer());
}

Engine::Routine GameSaveManager::TellPlayer() {
    // A failure may come during loading, before there is a UI to show it.
    co_await Engine::Until([] { return UiManagerBase::main.Get() != nullptr; });
    co_await Engine::RealSeconds(TELL_PLAYER_DELAY_SECONDS);
    // Looked up again, because the UI may have gone during the delay.
    if (UiManagerBase* ui = UiManagerBase::main.Get())
        ui->Invoke("ShowMessage", {std::string(CANNOT_SAVE_MESSAGE)});
}

}  // namespace Internal

void RegisterGameSaveManagerTypes() {
    Engine::Reflect::Component<Internal::GameSaveManager>("GameSaveManager");
}
