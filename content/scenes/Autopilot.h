#pragma once

#include <array>
#include <cstdint>

#include <glm/glm.hpp>

#include "content/scenes/RoomTable.h"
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
// brakes only when every way is shut. It heads for the fuel can ahead whenever the can's place has
// room (the oncoming half only under its usual rule); otherwise, when the road allows, it drifts to
// another of its lanes every few seconds. It feeds the axes at the start of every frame, before that frame's physics steps,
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
    float canReach = 400.0f;    // how far ahead it heads for a fuel can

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
    // Whether it is heading for a fuel can now.
    bool forCan() const { return forCan_; }

    // Seconds until the car would touch another if it slid over to `x` across the road now and
    // kept there (the look-ahead horizon when it would not); from the traffic as last seen.
    float roomAt(float x) const;

private:
    // Another car as roomAt needs it, worked out once a look rather than for every place the
    // autopilot weighs.
    using Other = RoomTable::Other;
    static constexpr size_t kMaxOthers = RoomTable::kMostOthers;
    static constexpr float kHorizon = RoomTable::kHorizon;

    void feed();
    float draw();  // 0..1 from the autopilot's own sequence
    void release();
    void look();   // the traffic near enough to matter, relative to the car
    float slideSpeed() const;  // across the road, towards the place it heads for
    bool oncomingSide(float x) const;
    void choose(double now);
    // The place across the road and the distance ahead of the fuel can ahead within canReach;
    // false when there is none.
    bool canAhead(float& x, float& distance) const;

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
    bool forCan_ = false;
    uint32_t dice_ = 1;
    std::array<Other, kMaxOthers> others_{};
    size_t otherCount_ = 0;
    RoomTable rooms_;  // the places a choice weighs, against the others as last seen
};

}  // namespace content
