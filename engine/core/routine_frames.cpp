#include "engine/core/routine_frames.h"

#include <array>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
// A frame on a free list is poisoned, so a routine used after its end is still caught.
#define RACER_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define RACER_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define RACER_POISON(p, n) ((void)(p), (void)(n))
#define RACER_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace Engine::RoutineFrames {

namespace {

constexpr std::size_t kGranule = 64;
constexpr std::size_t kClasses = 16;  // frames up to 1 KiB

struct FreeFrame {
    FreeFrame* next;
};

std::size_t ClassSize(std::size_t c) {
    return (c + 1) * kGranule;
}

// Size class of a frame, or kClasses and beyond when it is too large for one.
std::size_t ClassOf(std::size_t size) {
    return size == 0 ? 0 : (size - 1) / kGranule;
}

struct Lists {
    std::array<FreeFrame*, kClasses> heads{};
    ~Lists() {
        for (std::size_t c = 0; c < kClasses; ++c)
            while (FreeFrame* frame = heads[c]) {
                RACER_UNPOISON(frame, ClassSize(c));
                heads[c] = frame->next;
                ::operator delete(frame);
            }
    }
};

thread_local Lists lists;

}  // namespace

void* Allocate(std::size_t size) {
    const std::size_t c = ClassOf(size);
    if (c >= kClasses) return ::operator new(size);
    FreeFrame* frame = lists.heads[c];
    if (!frame) return ::operator new(ClassSize(c));
    RACER_UNPOISON(frame, ClassSize(c));
    lists.heads[c] = frame->next;
    return frame;
}

void Free(void* frame, std::size_t size) noexcept {
    const std::size_t c = ClassOf(size);
    if (c >= kClasses) {
        ::operator delete(frame);
        return;
    }
    lists.heads[c] = new (frame) FreeFrame{lists.heads[c]};
    RACER_POISON(frame, ClassSize(c));
}

}  // namespace Engine::RoutineFrames
