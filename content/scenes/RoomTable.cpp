#include "content/scenes/RoomTable.h"

#include <algorithm>
#include <cmath>

namespace content {

float RoomTable::direct(const Other* others, size_t count, float x, float from, float slide) {
    // Across the road it slides at its steady sideways speed from where it is to x, then stays:
    // at time t it has covered u = min(slide * t, reach) of the way.
    const float reach = std::abs(x - from);
    const float dir = x >= from ? 1.0f : -1.0f;
    float first = kHorizon;
    for (size_t i = 0; i < count; ++i) {
        const Other& o = others[i];
        // When it is beside that car: the part of the way where the two overlap across the road.
        const float w = o.across;
        float lo = dir * (o.x - from) - w, hi = dir * (o.x - from) + w;
        if (hi <= 0.0f || lo >= reach) continue;  // never beside it on the way
        const float besideFrom = std::max(lo, 0.0f) / slide;
        const float besideTo = hi > reach ? kHorizon : hi / slide;  // stays beside it once there
        const float closeFrom = o.closeFrom, closeTo = o.closeTo;
        const float start = std::max({besideFrom, closeFrom, 0.0f});
        if (start < std::min(besideTo, closeTo)) first = std::min(first, start);
    }
    return first;
}

void RoomTable::tabulate(const Other* others, size_t count, float from, float slide) {
    count_ = std::min(count, kMostOthers);
    from_ = from;
    for (int way = 0; way < 2; ++way) {
        const float dir = way == 0 ? 1.0f : -1.0f;
        Way& w = ways_[way];
        for (size_t i = 0; i < count_; ++i) {
            const Other& o = others[i];
            const float lo = dir * (o.x - from) - o.across, hi = dir * (o.x - from) + o.across;
            w.lo[i] = lo;
            w.hi[i] = hi;
            w.start[i] = std::max({std::max(lo, 0.0f) / slide, o.closeFrom, 0.0f});
            w.untilWithin[i] = std::min(hi / slide, o.closeTo);
            w.untilBeyond[i] = std::min(kHorizon, o.closeTo);
        }
    }
}

float RoomTable::room(float x) const {
    const float reach = std::abs(x - from_);
    const Way& w = ways_[x >= from_ ? 0 : 1];
    float first = kHorizon;
    for (size_t i = 0; i < count_; ++i) {
        const float hi = w.hi[i];
        if (hi <= 0.0f || w.lo[i] >= reach) continue;
        const float until = hi > reach ? w.untilBeyond[i] : w.untilWithin[i];
        if (w.start[i] < until) first = std::min(first, w.start[i]);
    }
    return first;
}

}  // namespace content
