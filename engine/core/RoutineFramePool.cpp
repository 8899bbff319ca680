#include "engine/core/RoutineFramePool.h"

#include "engine/core/RecycledBlocks.h"

namespace engine {

namespace {
// Classes of 64 bytes up to 2 KiB: a routine frame holds the routine's locals and the awaiters.
thread_local RecycledBlocks t_frames(64, 32);
}  // namespace

void* RoutineFramePool::allocate(std::size_t size) { return t_frames.allocate(size); }

void RoutineFramePool::release(void* frame, std::size_t size) noexcept { t_frames.release(frame, size); }

std::size_t RoutineFramePool::keptFrames() { return t_frames.kept(); }

}  // namespace engine
