/*
 * Keeps free blocks in one linked list per size class, with the link stored inside the free block
 * itself. allocate and release both work out the class from the size alone, so a block must be
 * released with the size it was requested with.
 */
#include "engine/core/RecycledBlocks.h"

#include <new>

namespace engine {

// The trailing () nulls the heads, which allocate reads as empty lists.
RecycledBlocks::RecycledBlocks(std::size_t granule, std::size_t classes)
    : granule_(granule), classes_(classes), heads_(new FreeBlock*[classes]()) {}

// Frees the blocks on the lists; those still handed out are not tracked here.
RecycledBlocks::~RecycledBlocks() {
    for (std::size_t c = 0; c < classes_; ++c)
        while (FreeBlock* b = heads_[c]) {
            heads_[c] = b->next;
            ::operator delete(b);
        }
    delete[] heads_;
}

void* RecycledBlocks::allocate(std::size_t size) {
    // With a granule of 16, sizes 1 to 16 give class 0 and 17 gives class 1. Zero is handled apart
    // because size - 1 would wrap round.
    const std::size_t c = size == 0 ? 0 : (size - 1) / granule_;
    if (c >= classes_) return ::operator new(size);
    if (!heads_[c]) {
        for (int i = 0; i < kRefill; ++i) {
            auto* b = static_cast<FreeBlock*>(::operator new((c + 1) * granule_));
            b->next = heads_[c];
            heads_[c] = b;
        }
        kept_ += kRefill;
    }
    FreeBlock* b = heads_[c];
    heads_[c] = b->next;
    --kept_;
    return b;
}

void RecycledBlocks::release(void* block, std::size_t size) noexcept {
    if (!block) return;
    const std::size_t c = size == 0 ? 0 : (size - 1) / granule_;
    if (c >= classes_) {
        ::operator delete(block);
        return;
    }
    auto* b = static_cast<FreeBlock*>(block);
    b->next = heads_[c];
    heads_[c] = b;
    ++kept_;
}

RecycledBlocks& RecycledBlocks::objects() {
    // 16-byte classes up to 1 KiB: a GameObject, any component, a child list of a few dozen.
    static RecycledBlocks* const blocks = new RecycledBlocks(16, 64);
    return *blocks;
}

}  // namespace engine
