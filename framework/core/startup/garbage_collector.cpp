/*
 * Returns free heap memory to the system and counts the calls per world, so a new world counts
 * from zero.
 */
#include "framework/core/startup/garbage_collector.h"

#include <malloc.h>

#include "framework/core/singleton/world_state.h"

namespace {

struct Collections {
    int64_t count = 0;
};

}  // namespace

void GarbageCollector::Collect() {
    malloc_trim(0);
    ++Singleton::WorldState<Collections>().count;
}

int64_t GarbageCollector::CollectionCount() {
    return Singleton::WorldState<Collections>().count;
}
