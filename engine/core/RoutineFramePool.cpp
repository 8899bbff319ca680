#include "engine/core/RoutineFramePool.h"

#include <new>

namespace engine {

namespace {

// Classes of 64 bytes up to 2 KiB: a routine frame holds the routine's locals and the awaiters.
constexpr std::size_t kGranule = 64;
constexpr std::size_t kClasses = 32;
// An empty class takes this many frames from the heap at once, so that a new high of routines
// running together costs one trip to the heap now and then rather than one per routine.
constexpr int kRefill = 8;

struct FreeFrame {
    FreeFrame* next;
};

struct Lists {
    FreeFrame* heads[kClasses] = {};
    std::size_t kept = 0;
    Lists() = default;
    Lists(const Lists&) = delete;
    Lists& operator=(const Lists&) = delete;
    ~Lists() {
        for (FreeFrame*& head : heads)
            while (head) {
                FreeFrame* f = head;
                head = f->next;
                ::operator delete(f);
            }
    }
};

thread_local Lists t_lists;

// The class of a frame size, or kClasses when it is too big for any.
std::size_t classOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / kGranule; }

}  // namespace

void* RoutineFramePool::allocate(std::size_t size) {
    const std::size_t c = classOf(size);
    if (c >= kClasses) return ::operator new(size);
    Lists& lists = t_lists;
    if (!lists.heads[c]) {
        for (int i = 0; i < kRefill; ++i) {
            auto* f = static_cast<FreeFrame*>(::operator new((c + 1) * kGranule));
            f->next = lists.heads[c];
            lists.heads[c] = f;
        }
        lists.kept += kRefill;
    }
    FreeFrame* f = lists.heads[c];
    lists.heads[c] = f->next;
    --lists.kept;
    return f;
}

void RoutineFramePool::release(void* frame, std::size_t size) noexcept {
    if (!frame) return;
    const std::size_t c = classOf(size);
    if (c >= kClasses) {
        ::operator delete(frame);
        return;
    }
    Lists& lists = t_lists;
    auto* f = static_cast<FreeFrame*>(frame);
    f->next = lists.heads[c];
    lists.heads[c] = f;
    ++lists.kept;
}

std::size_t RoutineFramePool::keptFrames() { return t_lists.kept; }

}  // namespace engine
