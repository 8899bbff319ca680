#pragma once

#include <cstddef>

namespace content {

// The autopilot's room at a place across the road: the seconds until its car, sliding over from
// where it is at a steady sideways speed and staying there, would come beside another car while
// the two overlap along the road; the horizon when it never would. A choice weighs some thirty
// places against the same cars from the same start, and all of the sum for a car but the reach to
// the place depends only on which way the slide goes: that part is worked out once a choice for
// each way (tabulate), and each place then only compares (room). The same operations on the same
// values as the sum place by place (direct), so both give the same bits.
class RoomTable {
public:
    // Another car: where it is across the road, how near the two may come across, and when they
    // overlap along the road (seconds from now).
    struct Other {
        float x;
        float across;
        float closeFrom, closeTo;
    };
    static constexpr size_t kMostOthers = 96;
    static constexpr float kHorizon = 6.0f;

    // The room at `x` for a car at `from` sliding at `slide`, worked out car by car.
    static float direct(const Other* others, size_t count, float x, float from, float slide);

    // Takes the cars (up to kMostOthers) and the start and speed of the slide the next places share.
    void tabulate(const Other* others, size_t count, float from, float slide);
    // The room at `x` against what was tabulated: direct(others, count, x, from, slide).
    float room(float x) const;

private:
    // For one way of sliding, per car: the stretch of the way beside it, and from and until when
    // the two are close, for a place short of the stretch's far end or past it.
    struct Way {
        float lo[kMostOthers];
        float hi[kMostOthers];
        float start[kMostOthers];
        float untilWithin[kMostOthers];
        float untilBeyond[kMostOthers];
    };
    Way ways_[2];  // towards larger x, towards smaller
    size_t count_ = 0;
    float from_ = 0.0f;
};

}  // namespace content
