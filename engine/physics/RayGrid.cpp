#include "engine/physics/RayGrid.h"

namespace engine {

void RayGrid::fill(Column& c, const RayTree& tree, int32_t ix, int32_t iz) {
    c.ix = ix;
    c.iz = iz;
    c.version = tree.version();
    c.count = 0;
    const float x0 = static_cast<float>(ix) * kSide - kPad, x1 = static_cast<float>(ix + 1) * kSide + kPad;
    const float z0 = static_cast<float>(iz) * kSide - kPad, z1 = static_cast<float>(iz + 1) * kSide + kPad;
    for (size_t i = 0; i < tree.size(); ++i) {
        const int32_t slot = ~static_cast<int32_t>(i);
        const RayTree::Target& t = tree.target(slot);
        // Written so that a box with a NaN in it is kept, as the walk may enter it.
        if (t.lo[0] > x1 || t.hi[0] < x0 || t.lo[2] > z1 || t.hi[2] < z0) continue;
        if (c.count == kMaxTargets) {
            c.count = -1;
            return;
        }
        c.slots[c.count++] = slot;
    }
}

}  // namespace engine
