#pragma once
// GPU objects outlive nothing: when a mesh or texture dies its GL names are queued here and the
// window backend deletes them on its next frame. Headless runs never fill the queue.
#include <cstdint>
#include <vector>

namespace Engine {

struct GpuReleaseQueue {
    std::vector<uint32_t> buffers;
    std::vector<uint32_t> vertexArrays;
    std::vector<uint32_t> textures;
};

GpuReleaseQueue& PendingGpuReleases();

// Bumped for every new GL context: names stamped with an older epoch are stale and are
// created afresh instead of reused or deleted.
uint32_t& CurrentGpuEpoch();

}  // namespace Engine
