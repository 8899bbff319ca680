#pragma once

#include <cstddef>

namespace engine {

// The memory of routine frames (the state of each C++20 coroutine a Script starts). A routine is
// started whenever a game event calls for one (a traffic car that leaves the road waits two
// seconds, then goes back to its pool), so during play frames come and go all the time: freed
// frames are kept in a free list per size class and handed out again instead of going back to
// the heap (an empty class takes a few at once). Frames larger than the biggest class come from
// the heap as usual. Every thread has
// its own lists; what is kept is freed when the thread ends.
class RoutineFramePool {
public:
    static void* allocate(std::size_t size);
    static void release(void* frame, std::size_t size) noexcept;

    // Frames kept for reuse on this thread (for tests).
    static std::size_t keptFrames();
};

}  // namespace engine
