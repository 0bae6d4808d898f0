#pragma once
// A list of callbacks a UI component invokes (a button's click, a scroll rect's move).
// Listeners are removed by the id AddListener returned; a listener given an owner is skipped
// once the owner is destroyed, and one that throws is logged while the others still run.
#include <cstdint>
#include <exception>
#include <functional>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/object.h"

namespace Engine {

using ListenerId = uint64_t;

template <class... Args>
class UiEvent {
  public:
    using Listener = std::function<void(Args...)>;

    ListenerId AddListener(Listener listener, const Object* owner = nullptr) {
        const ListenerId id = nextId_++;
        entries_.push_back(
            {id, std::move(listener), owner ? owner->handle() : Handle{}, owner != nullptr});
        return id;
    }
    bool RemoveListener(ListenerId id) {
        return std::erase_if(entries_, [id](const Entry& e) { return e.id == id; }) > 0;
    }
    void RemoveAllListeners() { entries_.clear(); }
    size_t listenerCount() const { return entries_.size(); }

    void Invoke(Args... args) {
        // A copy, so listeners may add or remove listeners (or destroy the sender) meanwhile.
        const std::vector<Entry> snapshot = entries_;
        for (const Entry& e : snapshot) {
            if (e.owned && !HandleTable::Resolve(e.owner)) continue;
            try {
                e.listener(args...);
            } catch (const std::exception& ex) {
                Log::Exception(std::string("UI listener failed: ") + ex.what());
            } catch (...) {
                Log::Exception("UI listener failed");
            }
        }
    }

  private:
    struct Entry {
        ListenerId id;
        Listener listener;
        Handle owner;
        bool owned;
    };
    std::vector<Entry> entries_;
    ListenerId nextId_ = 1;
};

}  // namespace Engine
