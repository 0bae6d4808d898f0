#pragma once
// The single background save queue. Owners hand it complete file contents; it writes one
// file at a time, off the main thread, and polls the write once per frame. Saving a file that
// is already queued replaces the queued bytes, so repeated saves between two writes cost one
// write. At most MAX_SAVE_QUEUE_SIZE distinct files wait; a save of yet another one is dropped.
//
// Every way out of the game drains the queue (Flush): going to the background hands every
// queued file to the writer at once, and quitting also waits for the writes, up to a bound.
// When a file cannot be written, or must not be (it exists but could not be read), the error
// is logged once and the player is told once that progress cannot be saved.
#include <chrono>
#include <cstdint>
#include <deque>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/platform/file_writer.h"
#include "framework/core/singleton/singleton.h"

namespace Internal {

class GameSaveManager final : public Engine::Component {
  public:
    static constexpr size_t MAX_SAVE_QUEUE_SIZE = 50;
    static constexpr std::chrono::milliseconds QUIT_FLUSH_LIMIT{3000};
    static constexpr std::string_view CANNOT_SAVE_MESSAGE =
        "Progress cannot be saved on this device";
    static inline Singleton::Instance<GameSaveManager> instance;

    struct SaveQueueElement {
        std::string name;
        std::vector<uint8_t> data;  // the complete file contents, version included
    };

    void Save(std::string_view name, std::vector<uint8_t> data);

    // Hands every queued file to the file writer now; with a `wait`, blocks until they are
    // written or the wait is over. Answers whether nothing is left queued or unwritten.
    bool Flush(std::chrono::milliseconds wait = std::chrono::milliseconds(0));
    // The last thing a run does before its world goes: the queue of the current instance, if
    // any, is written, waiting up to QUIT_FLUSH_LIMIT.
    static void FlushAtQuit();
    // `name` is never written in this run: it exists but could not be read.
    void Block(std::string_view name);
    // The next write of `name` leaves its backup as it is: the file on disk is not whole.
    void KeepBackup(std::string_view name);
    // Whether saving has failed or been refused in this run.
    bool CannotSave() const { return cannotSave_; }

    const std::deque<SaveQueueElement>& queue() const { return saveQueue; }
    // Whether a write has been handed to the file writer and has not finished yet.
    bool writing() const { return !inFlight.empty(); }

    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;

  private:
    struct Write {
        std::string name;
        Engine::WriteTicket ticket;
    };
    void Init();
    Engine::Routine DrainQueue();
    void SubmitFront();
    // Reports the writes that have finished, oldest first, up to the first one still running.
    void ReportFinished();
    // Logs the first failure of the run as an error (a failed write as an exception).
    void SavingFailed(std::string_view why, bool writeFailed);
    Engine::Routine TellPlayer();

    std::deque<SaveQueueElement> saveQueue;
    std::deque<Write> inFlight;
    std::set<std::string, std::less<>> blocked;
    std::set<std::string, std::less<>> keepBackup;
    bool draining_ = false;
    bool cannotSave_ = false;
};

}  // namespace Internal
