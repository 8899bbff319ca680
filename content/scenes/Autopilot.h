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
// like keys). It looks down the road at the traffic of the pool, keeps to a place across the road
// with room ahead, steers around slower cars when a gap opens beside them, keeps out of the
// oncoming half of a two-way road unless it is clear far ahead, and brakes only when every way is
// shut. Between those choices it drifts to another of its lanes every few seconds. It feeds the
// axes at the start of every frame, before that frame's physics steps, so the car sees exactly
// what a keyboard would give.
class Autopilot : public engine::Script {
public:
    std::array<float, 4> lanes{-6.0f, -2.0f, 2.0f, 6.0f};  // where it likes to cruise
    glm::vec2 laneHold{3.0f, 7.0f};  // seconds before it wants another lane, drawn uniformly
    // Where the car would end up if the key were let go now: it straightens within a few
    // tenths of a second, drifting on meanwhile.
    float lookAhead = 0.15f;  // seconds of sideways drift counted
    float deadband = 0.5f;    // no key while that point is this close to the target
    float headway = 2.5f;     // seconds of room ahead it wants in its place
    float oncomingClear = 5.0f;  // seconds of room the oncoming half needs before it goes there
    float brakeHeadway = 0.9f;   // brakes when no place has this much room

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

    // Seconds until the car would reach the nearest car in its way if it held place `x` across
    // the road (a large number when there is none); exposed for tests.
    float roomAt(float x) const;

private:
    void feed();
    float draw();  // 0..1 from the autopilot's own sequence
    void release();
    // Whether the car can slide from where it is across to `x` without touching a car beside it.
    bool pathClear(float x) const;
    bool oncomingSide(float x) const;
    void choose(double now);

    engine::Transform* car_ = nullptr;
    engine::Rigidbody* body_ = nullptr;
    int feeder_ = -1;
    int lane_ = 2;          // the lane it drifts to when the road allows
    float target_ = 2.0f;   // the place across the road it steers to now
    double nextChange_ = 0.0;
    float steer_ = 0.0f;
    float gas_ = 0.0f;
    int laneChanges_ = 0;
    uint32_t dice_ = 1;
};

}  // namespace content
