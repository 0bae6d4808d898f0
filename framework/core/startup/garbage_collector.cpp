#include "framework/core/startup/garbage_collector.h"

#include <malloc.h>

void GarbageCollector::Collect() {
    malloc_trim(0);
    ++collections;
}
