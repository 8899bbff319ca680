#pragma once

#include <array>
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/Script.h"

namespace engine {
class Rigidbody;
class Transform;
}  // namespace engine

namespace content {

// Drives the player's car the way a player would: through the named input axes, holding
// "Vertical" at 1 and pressing "Horizontal" left or right (-1, 0, 1, like keys) to hold a lane,
// changing to another lane every few seconds. It feeds the axes at the start of every frame,
// before that frame's physics steps, so the car sees exactly what a keyboard would give.
class Autopilot : public engine::Script {
public:
    std::array<float, 4> lanes{-6.0f, -2.0f, 2.0f, 6.0f};
    glm::vec2 laneHold{3.0f, 7.0f};  // seconds in a lane, drawn uniformly
    float steerGain = 0.35f;         // steer per unit of distance to the lane
    float dampGain = 0.45f;          // counter-steer per unit of sideways speed
    float deadband = 0.08f;          // no key below this demand

    void onStart() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    float targetLane() const { return lanes[static_cast<size_t>(lane_)]; }
    float lastSteer() const { return steer_; }
    int laneChanges() const { return laneChanges_; }

private:
    void feed();
    float draw();  // 0..1 from the autopilot's own sequence
    void release();

    engine::Transform* car_ = nullptr;
    engine::Rigidbody* body_ = nullptr;
    int feeder_ = -1;
    int lane_ = 2;
    double nextChange_ = 0.0;
    float steer_ = 0.0f;
    int laneChanges_ = 0;
    uint32_t dice_ = 1;
};

}  // namespace content
