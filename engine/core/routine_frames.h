#pragma once
// Storage for routines' coroutine frames: a freed frame goes on a free list of its size class
// and the next routine of that size takes it, so routines started again and again in a race
// (a gem's pickup) stop asking the heap once their first frames are back. Frames larger than
// the biggest class go to the heap as usual. Lists are per thread; the memory is kept for the
// thread's life.
#include <cstddef>

namespace Engine::RoutineFrames {

void* Allocate(std::size_t size);
void Free(void* frame, std::size_t size) noexcept;

}  // namespace Engine::RoutineFrames
