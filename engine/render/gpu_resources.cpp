#include "engine/render/gpu_resources.h"

namespace Engine {

GpuReleaseQueue& PendingGpuReleases() {
    // Never destroyed: meshes held by other statics may die after it at exit.
    static auto* queue = new GpuReleaseQueue;
    return *queue;
}

uint32_t& CurrentGpuEpoch() {
    static uint32_t epoch = 0;
    return epoch;
}

}  // namespace Engine
