#pragma once
// The single background save queue. Owners hand it complete file contents; it writes one
// file at a time, off the main thread, and polls the write once per frame. Saving a file that
// is already queued replaces the queued bytes, so repeated saves between two writes cost one
// write. At most MAX_SAVE_QUEUE_SIZE distinct files wait; a save of yet another one is dropped.
// Nothing flushes the queue at exit: what is still queued then is lost, and the files on disk
// keep their previous complete contents.
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace Internal {

class GameSaveManager final : public Engine::Component {
  public:
    static constexpr size_t MAX_SAVE_QUEUE_SIZE = 50;
    static inline Engine::Ref<GameSaveManager> instance;

    struct SaveQueueElement {
        std::string name;
        std::vector<uint8_t> data;  // the complete file contents, version included
    };

    void Save(std::string_view name, std::vector<uint8_t> data);

    const std::deque<SaveQueueElement>& queue() const { return saveQueue; }
    // Whether a write has been handed to the file writer and has not finished yet.
    bool writing() const { return writing_; }

    void Awake() override;
    void Start() override;

  private:
    void Init();
    Engine::Routine DrainQueue();

    std::deque<SaveQueueElement> saveQueue;
    bool draining_ = false;
    bool writing_ = false;
};

}  // namespace Internal
