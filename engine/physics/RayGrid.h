#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/physics/RayTree.h"

namespace engine {

// Short rays over one ray tree, answered without walking it: the ground is cut into square
// columns (x and z, all heights), and a column keeps the few targets whose boxes reach into it.
// A ray that stays inside one column can only enter those boxes, so testing each of them finds
// what the walk would (a target kept that it cannot enter costs a test, never an answer).
// Columns are filled on first use, brought up to date with the few boxes that changed since,
// and filled afresh when targets join or leave. Meant for a tree whose boxes seldom change (the
// fixed colliders); engine-internal.
class RayGrid {
public:
    static constexpr int kMaxTargets = 8;  // a column holding more is walked instead
    struct Column {
        int32_t ix = 0;
        int32_t iz = 0;
        uint64_t version = 0;  // of the tree when filled; 0 for never
        int32_t count = -1;    // targets, or -1 for too many
        int32_t slots[kMaxTargets];
    };

    // Column (ix, iz) (see segmentColumn), filled for the tree as it is now; null when it holds
    // too many targets.
    const Column* column(const RayTree& tree, int32_t ix, int32_t iz) {
        Column& c = columns_[hash(ix, iz) & (kColumns - 1)];
        if (c.version != tree.version()) {
            if (c.ix != ix || c.iz != iz || c.version < tree.listVersion() || c.count < 0)
                fill(c, tree, ix, iz);
            else
                update(c, tree);
        } else if (c.ix != ix || c.iz != iz) {
            fill(c, tree, ix, iz);
        }
        return c.count >= 0 ? &c : nullptr;
    }

    // The side of a column, and how far past it a target's box may end and still be kept:
    // more than rounding in a ray's end point can move it.
    static constexpr float kSide = 8.0f;
    static constexpr float kPad = 0.5f;

    // The column holding the whole segment; false when it crosses into another one.
    [[gnu::always_inline]] static bool segmentColumn(const glm::vec3& origin, const glm::vec3& unitDir, float reach, int32_t& ix,
                              int32_t& iz) {
        const glm::vec3 end = origin + unitDir * reach;
        return cell(std::min(origin.x, end.x), std::max(origin.x, end.x), ix) &&
               cell(std::min(origin.z, end.z), std::max(origin.z, end.z), iz);
    }
    // The column index of [lo, hi] along one axis; false when it spans two, or is out of range.
    static bool cell(float lo, float hi, int32_t& out) {
        const float a = lo * (1.0f / kSide), b = hi * (1.0f / kSide);
        if (!(a > -1e6f && b < 1e6f)) return false;
        out = floorOf(a);
        return b < static_cast<float>(out + 1);  // hi, not below lo, in the same column
    }
    // floor(v) for |v| < 1e6, without a call to the library.
    static int32_t floorOf(float v) {
        const auto i = static_cast<int32_t>(v);
        return i - (v < static_cast<float>(i));
    }
    static uint32_t hash(int32_t ix, int32_t iz) {
        const auto h = static_cast<uint32_t>(ix) * 73856093u ^ static_cast<uint32_t>(iz) * 19349663u;
        return h ^ (h >> 16);
    }

private:
    static constexpr int kColumns = 256;  // kept at once, by a hash of their place

    void fill(Column& c, const RayTree& tree, int32_t ix, int32_t iz);
    // Brings a column up to date with the boxes that changed since it was: each such target is
    // kept or let go as its box now reaches into the column or not.
    void update(Column& c, const RayTree& tree);
    static bool reaches(const RayTree::Target& t, int32_t ix, int32_t iz);

    Column columns_[kColumns];
};

}  // namespace engine
