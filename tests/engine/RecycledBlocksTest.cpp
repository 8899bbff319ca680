// Recycled memory: a block given back serves the next request of its size class, and only that.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/RecycledBlocks.h"

namespace engine_recycled_blocks_test {

using engine::RecycledBlocks;

// Each case frees one block and compares addresses to see whether the next request gets it back.
// With 16-byte classes, 33 to 48 bytes share a class, so 33 reuses a freed 48-byte block while 49
// and 32 do not.
TEST(RecycledBlocks, AFreedBlockServesTheNextRequestOfItsClassOnly) {
    struct Case {
        const char* name;
        size_t freed;
        size_t asked;
        bool reused;
    };
    // Classes of 16 bytes up to 256.
    const std::vector<Case> cases = {
        {"same size", 48, 48, true},
        {"smaller, same class", 48, 33, true},
        {"next class up", 48, 49, false},
        {"class below", 48, 32, false},
        {"zero bytes take the first class", 16, 0, true},
    };
    for (const Case& c : cases) {
        // A new pool per case keeps blocks freed by earlier cases out of the comparison.
        RecycledBlocks blocks(16, 16);
        void* first = blocks.allocate(c.freed);
        blocks.release(first, c.freed);
        void* next = blocks.allocate(c.asked);
        EXPECT_EQ(next == first, c.reused) << c.name;
        blocks.release(next, c.asked);
    }
}

TEST(RecycledBlocks, AnEmptyClassTakesSeveralBlocksAtOnceAndKeepsThemAll) {
    RecycledBlocks blocks(16, 16);
    EXPECT_EQ(blocks.kept(), 0u);
    void* a = blocks.allocate(24);
    // The refill size is left open, so later counts are checked relative to this one.
    const size_t keptAfterRefill = blocks.kept();
    EXPECT_GT(keptAfterRefill, 0u) << "the rest of the refill waits on the list";
    void* b = blocks.allocate(24);
    EXPECT_NE(a, b);
    // One fewer kept means the second block came off the list, without another refill.
    EXPECT_EQ(blocks.kept(), keptAfterRefill - 1);
    blocks.release(a, 24);
    blocks.release(b, 24);
    EXPECT_EQ(blocks.kept(), keptAfterRefill + 1) << "every block came back";
    // 4096 bytes is past the largest class, 16 * 16 = 256.
    void* big = blocks.allocate(4096);
    blocks.release(big, 4096);
    EXPECT_EQ(blocks.kept(), keptAfterRefill + 1) << "a heap block is not kept";
}

}  // namespace engine_recycled_blocks_test
