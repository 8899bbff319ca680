#pragma once

#include <vector>

#include "engine/physics/BulletBridge.h"

namespace engine {

// Rebuilds a Bullet tree of up to kMostLeaves leaves into the very tree its own
// optimizeTopDown() makes of them (below its threshold that is a bottom-up build: merge the
// pair whose joint box is smallest, again and again), node for node, with the same allocations.
// Bullet measures every pair afresh after each merge, which is cubic in the leaves; here the
// sizes are kept in a table with each row's least, and only the merged slots are measured and
// looked through again. The pair search of the dynamic bodies walks this tree, so its shape must
// be exactly Bullet's. Engine-internal, for the physics world.
class DbvtBottomUp {
public:
    static constexpr int kMostLeaves = 128;  // Bullet's default threshold for the bottom-up build

    // The tree as optimizeTopDown() would leave it; larger trees are handed to it.
    void rebuild(btDbvt& tree);

private:
    void gather(btDbvt& tree, btDbvtNode* node);
    void scanRow(int i, int count);  // row i's least and where it first is
    float& cost(int i, int j) { return costs_[static_cast<size_t>(i) * kMostLeaves + static_cast<size_t>(j)]; }

    std::vector<btDbvtNode*> leaves_;
    std::vector<float> costs_;     // kMostLeaves x kMostLeaves, [i][j] for slots i < j
    std::vector<float> rowLeast_;  // per row i, the least of [i][j > i]
    std::vector<int> rowAt_;       // and the first j holding it (-1 for none)
};

}  // namespace engine
