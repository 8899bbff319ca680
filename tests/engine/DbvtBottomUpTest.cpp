#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/physics/DbvtBottomUp.h"

namespace dbvt_bottom_up_test {

using engine::DbvtBottomUp;

struct Box {
    btVector3 lo, hi;
};

// The same leaves, in the same order, into a fresh tree; each leaf's data is its index.
void fill(btDbvt& tree, const std::vector<Box>& boxes) {
    for (size_t i = 0; i < boxes.size(); ++i)
        tree.insert(btDbvtVolume::FromMM(boxes[i].lo, boxes[i].hi), reinterpret_cast<void*>(i + 1));
}

// Same shape, same leaves in the same places, same boxes, parents that point back.
void expectSameTree(const btDbvtNode* ours, const btDbvtNode* bullets, const btDbvtNode* parent, int depth = 0) {
    ASSERT_NE(ours, nullptr);
    ASSERT_NE(bullets, nullptr);
    EXPECT_EQ(ours->parent, parent) << "depth " << depth;
    ASSERT_EQ(ours->isleaf(), bullets->isleaf()) << "depth " << depth;
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(ours->volume.Mins()[k], bullets->volume.Mins()[k]);
        EXPECT_EQ(ours->volume.Maxs()[k], bullets->volume.Maxs()[k]);
    }
    if (ours->isleaf()) {
        EXPECT_EQ(ours->data, bullets->data) << "depth " << depth;
        return;
    }
    expectSameTree(ours->childs[0], bullets->childs[0], ours, depth + 1);
    expectSameTree(ours->childs[1], bullets->childs[1], ours, depth + 1);
}

// Road pieces end to end (equal boxes: many pairs tie), with barriers along both sides.
std::vector<Box> road(int pieces) {
    std::vector<Box> out;
    for (int i = 0; i < pieces; ++i) {
        const float z = 60.0f * static_cast<float>(i);
        out.push_back({btVector3(-10, -1, z), btVector3(10, 0, z + 60)});
        out.push_back({btVector3(-11, 0, z), btVector3(-10, 1, z + 60)});
        out.push_back({btVector3(10, 0, z), btVector3(11, 1, z + 60)});
    }
    return out;
}

// Boxes of many sizes strewn along the road (whole metres: many pairs tie); a small generator of
// its own keeps the draws fixed.
std::vector<Box> scattered(int n, uint32_t seed, bool whole = false) {
    uint32_t state = seed;
    auto draw = [&](float lo, float hi) {
        state = state * 1664525u + 1013904223u;
        const float v = lo + (hi - lo) * static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
        return whole ? std::round(v) + 1.0f : v;
    };
    std::vector<Box> out;
    for (int i = 0; i < n; ++i) {
        const btVector3 at(draw(-50.0f, 50.0f), draw(-5.0f, 5.0f), draw(0.0f, 900.0f));
        const btVector3 half(draw(0.1f, 8.0f), draw(0.1f, 3.0f), draw(0.1f, 30.0f));
        out.push_back({at - half, at + half});
    }
    return out;
}

std::vector<Box> identical(int n) { return std::vector<Box>(static_cast<size_t>(n), {btVector3(0, 0, 0), btVector3(1, 1, 1)}); }

TEST(DbvtBottomUp, BuildsBulletsOwnTree) {
    struct Case {
        const char* name;
        std::vector<Box> boxes;
    };
    const Case cases[] = {
        {"one leaf", identical(1)},
        {"two leaves", scattered(2, 5)},
        {"identical boxes, every pair ties", identical(20)},
        {"a road of 18 pieces", road(18)},
        {"scattered scenery", scattered(90, 11)},
        {"scattered in whole metres, many ties", scattered(70, 12, true)},
        {"few, in whole metres", scattered(9, 13, true)},
        {"as many as the bottom-up build takes", scattered(DbvtBottomUp::kMostLeaves, 3)},
        {"more: Bullet's top-down split", scattered(DbvtBottomUp::kMostLeaves + 40, 4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        btDbvt ours, bullets;
        fill(ours, c.boxes);
        fill(bullets, c.boxes);
        DbvtBottomUp balancer;
        // Twice: the second time from the balanced tree, as after a piece comes and goes.
        for (int pass = 0; pass < 2; ++pass) {
            balancer.rebuild(ours);
            bullets.optimizeTopDown();
            expectSameTree(ours.m_root, bullets.m_root, nullptr);
            EXPECT_EQ(ours.m_leaves, bullets.m_leaves);
        }
    }
}

TEST(DbvtBottomUp, AnEmptyTreeStaysEmpty) {
    btDbvt tree;
    DbvtBottomUp().rebuild(tree);
    EXPECT_EQ(tree.m_root, nullptr);
}

}  // namespace dbvt_bottom_up_test
