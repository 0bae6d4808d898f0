#pragma once
// Preallocated slots reached by (index, generation). Slots never move: the pool grows by whole
// chunks, so a slot stays valid while callbacks start new tweens in the middle of an update.
// A slot released while user code may be running keeps its callbacks until FlushReleased, so
// a callback that kills its own tween is never destroyed under its own feet.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/log.h"

namespace Engine {

struct TweenId {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 never names a live slot
    bool operator==(const TweenId&) const = default;
};

template <class Slot>
class SlotPool {
  public:
    SlotPool(std::string_view what, size_t capacity) : what_(what) { Reserve(capacity); }

    // Grows to at least this many slots; never shrinks.
    void Reserve(size_t capacity) {
        if (capacity <= capacity_) return;
        const size_t chunk = capacity - capacity_;
        chunks_.push_back({std::make_unique<Slot[]>(chunk), capacity_, chunk});
        free_.reserve(capacity);
        released_.reserve(capacity);
        for (size_t i = capacity; i > capacity_; --i) free_.push_back(static_cast<uint32_t>(i - 1));
        capacity_ = capacity;
    }

    // A fresh live slot. A full pool grows by its current size, once, with a warning: running
    // out of room must not drop a screen's animation.
    TweenId Acquire() {
        if (free_.empty()) {
            const size_t grown = capacity_ * 2;
            Log::Warning("Tween pool full: {} {} in use, growing to {}", capacity_, what_, grown);
            Reserve(grown);
        }
        const uint32_t index = free_.back();
        free_.pop_back();
        Slot& s = at(index);
        s.Reset();
        s.alive = true;
        ++live_;
        return {index, s.generation};
    }

    // Handles to the slot read null at once; with deferred, its contents wait for the flush.
    void Release(uint32_t index, bool deferred) {
        Slot& s = at(index);
        s.alive = false;
        if (++s.generation == 0) s.generation = 1;
        --live_;
        if (deferred) {
            released_.push_back(index);
            return;
        }
        s.Clear();
        free_.push_back(index);
    }
    void FlushReleased() {
        for (uint32_t index : released_) {
            at(index).Clear();
            free_.push_back(index);
        }
        released_.clear();
    }

    Slot* Get(TweenId id) {
        if (id.generation == 0 || id.index >= capacity_) return nullptr;
        Slot& s = at(id.index);
        return s.alive && s.generation == id.generation ? &s : nullptr;
    }
    Slot& at(uint32_t index) {
        for (auto& c : chunks_)
            if (index < c.first + c.size) return c.slots[index - c.first];
        return chunks_.front().slots[0];  // unreachable: indices come from this pool
    }

    size_t capacity() const { return capacity_; }
    size_t live() const { return live_; }

  private:
    struct Chunk {
        std::unique_ptr<Slot[]> slots;
        size_t first;
        size_t size;
    };
    std::string_view what_;
    std::vector<Chunk> chunks_;
    std::vector<uint32_t> free_;
    std::vector<uint32_t> released_;  // waiting for FlushReleased
    size_t capacity_ = 0;
    size_t live_ = 0;
};

}  // namespace Engine
