/*
 * Collects objects to destroy and frees them in one pass. Delayed requests wait in their own list
 * without marking the object, so an immediate request can still overtake them; when due, they go
 * through Add again, which drops duplicates.
 */
#include "engine/core/destroy_queue.h"

#include "engine/core/world.h"

namespace Engine {

void DestroyQueue::Add(Object* object, float delay, double now) {
    if (!object) return;
    if (delay > 0) {
        timed_.push_back({object->handle(), now + delay});
        return;
    }
    if (object->pendingDestroy_) return;
    object->pendingDestroy_ = true;
    queue_.push_back(object->handle());
}

void DestroyQueue::Process(double now, World& world) {
    if (!timed_.empty()) {
        for (size_t i = 0; i < timed_.size();) {
            if (timed_[i].due <= now) {
                if (Object* o = HandleTable::Resolve(timed_[i].handle)) Add(o, 0.0f, now);
                // The last entry fills the gap, so i stays put to examine it next.
                timed_[i] = timed_.back();
                timed_.pop_back();
            } else {
                ++i;
            }
        }
    }
    // Destroying may queue more (OnDestroy destroying others); those go in this frame too.
    for (size_t i = 0; i < queue_.size(); ++i) {
        if (Object* o = HandleTable::Resolve(queue_[i])) world.DestroyImmediate(o);
    }
    queue_.clear();
}

}  // namespace Engine
