#pragma once
// Destruction deferred to the end of the frame, or to a later moment of game time. The queue
// holds handles, so an object freed meanwhile is passed over.
#include <vector>

#include "engine/core/object.h"

namespace Engine {

class World;

class DestroyQueue {
  public:
    // Queued once, however often it is asked; a positive delay is game time from `now`.
    void Add(Object* object, float delay, double now);
    // Destroys through `world` what is due at `now`, with whatever that queues meanwhile.
    void Process(double now, World& world);

  private:
    struct TimedDestroy {
        Handle handle;
        double due;
    };
    std::vector<Handle> queue_;
    std::vector<TimedDestroy> timed_;
};

}  // namespace Engine
