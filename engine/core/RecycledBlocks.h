#pragma once

#include <cstddef>

namespace engine {

// Memory blocks handed out by size class and kept on a free list when given back, so that things
// made and freed over and over during play (routine frames, the objects and components of every
// road piece laid and passed) reuse the same memory instead of going to the heap each time.
// A class that runs empty takes a few blocks from the heap at once; blocks bigger than the largest
// class come from the heap as usual. Single-threaded, like the scenes whose memory it holds.
class RecycledBlocks {
public:
    // Classes of `granule` bytes up to granule * classes.
    RecycledBlocks(std::size_t granule, std::size_t classes);
    ~RecycledBlocks();
    RecycledBlocks(const RecycledBlocks&) = delete;
    RecycledBlocks& operator=(const RecycledBlocks&) = delete;

    void* allocate(std::size_t size);
    void release(void* block, std::size_t size) noexcept;
    std::size_t kept() const { return kept_; }  // blocks on the free lists

    // The blocks of scene objects: GameObjects, components and their lists. Never destroyed, as
    // a component may be freed after every static object has gone.
    static RecycledBlocks& objects();

private:
    struct FreeBlock {
        FreeBlock* next;
    };
    static constexpr int kRefill = 8;

    std::size_t granule_;
    std::size_t classes_;
    FreeBlock** heads_;
    std::size_t kept_ = 0;
};

// A standard allocator over RecycledBlocks::objects(), for the lists a scene object owns.
template <class T>
struct RecycledAllocator {
    using value_type = T;
    RecycledAllocator() = default;
    template <class U>
    RecycledAllocator(const RecycledAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(RecycledBlocks::objects().allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { RecycledBlocks::objects().release(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const RecycledAllocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace engine
