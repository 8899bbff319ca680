#pragma once

#include <array>
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/Script.h"

namespace engine {
class Rigidbody;
class Scene;
class Transform;
}  // namespace engine

namespace content {

// Drives the player's car the way a careful player would: through the named input axes, holding
// "Vertical" at 1 (so traffic keeps coming) and pressing "Horizontal" left or right (-1, 0, 1,
// like keys). It looks down the road at the traffic of the pool and, for each place across the
// road, plays the next few seconds forward: its own slide over to that place and every car's
// drive toward it. It keeps a place with room ahead, moves to another when its own closes up,
// keeps out of the oncoming half of a two-way road unless that stays clear for a long while, and
// brakes only when every way is shut. When the road allows it drifts to another of its lanes every
// few seconds. It feeds the axes at the start of every frame, before that frame's physics steps,
// so the car sees exactly what a keyboard would give.
class Autopilot : public engine::Script {
public:
    std::array<float, 4> lanes{-6.0f, -2.0f, 2.0f, 6.0f};  // where it likes to cruise
    glm::vec2 laneHold{3.0f, 7.0f};  // seconds before it wants another lane, drawn uniformly
    // Where the car would end up if the key were let go now: it straightens within a few
    // tenths of a second, drifting on meanwhile.
    float lookAhead = 0.15f;  // seconds of sideways drift counted
    float deadband = 0.5f;    // no key while that point is this close to the target
    float headway = 2.5f;       // seconds of room it wants in its place
    float oncomingClear = 3.5f; // seconds of room the oncoming half needs before it goes there
    float brakeHeadway = 1.8f;  // brakes when no place has this much room
    float slideRate = 0.11f;    // sideways speed while a key is held, per unit of forward speed
    float sideMargin = 0.6f;    // room it keeps beside another car

    // An "Autopilot" object in the scene, set up from the tuning.
    static Autopilot& addTo(engine::Scene& scene);

    void onStart() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    float target() const { return target_; }
    float lastSteer() const { return steer_; }
    float lastGas() const { return gas_; }
    int laneChanges() const { return laneChanges_; }

    // Seconds until the car would touch another if it slid over to `x` across the road now and
    // kept there (the look-ahead horizon when it would not); from the traffic as last seen.
    float roomAt(float x) const;

private:
    struct Other {
        float x, z, closing;  // across, ahead of the car, and how fast that gap shrinks
        float halfWidth, halfLength;
        // When the two overlap along the road, from now on (the same wherever the car goes
        // across, so worked out once as it is seen); `apart` when they never do.
        float closeFrom, closeTo;
        bool apart;
    };
    Other seen(float x, float z, float closing, glm::vec2 half) const;
    static constexpr size_t kMaxOthers = 96;  // a multiple of four
    static constexpr float kHorizon = 6.0f;

    void feed();
    float draw();  // 0..1 from the autopilot's own sequence
    void release();
    void look();   // the traffic near enough to matter, relative to the car
    bool oncomingSide(float x) const;
    void choose(double now);
    // Where the car is across the road and how fast it slides over, as roomAt reads them; fixed
    // while one feed decides, so it reads them once.
    struct Slide {
        float from, rate;
    };
    Slide slideNow() const;
    float roomAt(float x, Slide slide) const;
    Slide slide_{};  // of the feed under way

    engine::Transform* car_ = nullptr;
    engine::Rigidbody* body_ = nullptr;
    glm::vec2 halfSize_{0.95f, 2.2f};  // the car's own half width and half length
    int feeder_ = -1;
    int lane_ = 2;          // the lane it drifts to when the road allows
    float target_ = 2.0f;   // the place across the road it steers to now
    double nextChange_ = 0.0;
    float steer_ = 0.0f;
    float gas_ = 0.0f;
    int laneChanges_ = 0;
    uint32_t dice_ = 1;
    // What roomAt reads of the others, a list per field so that it takes four cars at a time.
    struct Others {
        alignas(16) float x[kMaxOthers];
        alignas(16) float halfWidth[kMaxOthers];
        alignas(16) float closeFrom[kMaxOthers];
        alignas(16) float closeTo[kMaxOthers];
        alignas(16) int32_t apart[kMaxOthers];  // all bits set when apart
    };
    Others others_{};
    size_t otherCount_ = 0;
};

}  // namespace content
