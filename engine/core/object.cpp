/*
 * Hands out and retires the slots behind weak handles; a released slot goes on a free list and is
 * reused under a higher generation.
 */
#include "engine/core/object.h"

namespace Engine {

std::vector<uint32_t>& HandleTable::FreeList() {
    static std::vector<uint32_t> free;
    return free;
}

Handle HandleTable::Register(Object* object) {
    auto& slots = Slots();
    auto& free = FreeList();
    uint32_t index;
    if (!free.empty()) {
        index = free.back();
        free.pop_back();
    } else {
        index = static_cast<uint32_t>(slots.size());
        slots.emplace_back();
    }
    slots[index].object = object;
    return {index, slots[index].generation};
}

void HandleTable::Release(Handle handle) {
    auto& slots = Slots();
    if (handle.index == 0 || handle.index >= slots.size()) return;
    Slot& s = slots[handle.index];
    // Releasing the same handle twice stops here, so no slot enters the free list twice.
    if (s.generation != handle.generation) return;
    s.object = nullptr;
    ++s.generation;
    ++releaseCount_;
    FreeList().push_back(handle.index);
}

size_t HandleTable::LiveCount() {
    // Slot 0 is never handed out: 5 slots with 1 free give 3.
    return Slots().size() - 1 - FreeList().size();
}

}  // namespace Engine
