#pragma once
// There is no collector to run: a forced collection hands the heap's free memory back to the
// system, which is what the pauses between scenes are for.
#include <cstdint>

class GarbageCollector {
  public:
    static void Collect();
    // Collections forced in the current world, for the pacing to be checked.
    static int64_t CollectionCount();
};
