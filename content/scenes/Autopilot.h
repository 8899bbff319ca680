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

// Drives the player's car the way a player would: through the named input axes, holding
// "Vertical" at 1 and pressing "Horizontal" left or right (-1, 0, 1, like keys) to hold a lane,
// changing to another lane every few seconds. It feeds the axes at the start of every frame,
// before that frame's physics steps, so the car sees exactly what a keyboard would give.
class Autopilot : public engine::Script {
public:
    std::array<float, 4> lanes{-6.0f, -2.0f, 2.0f, 6.0f};
    glm::vec2 laneHold{3.0f, 7.0f};  // seconds in a lane, drawn uniformly
    // Where the car would end up if the key were let go now: it straightens within a few
    // tenths of a second, drifting on meanwhile.
    float lookAhead = 0.15f; // seconds of sideways drift counted
    float deadband = 0.5f;   // no key while that point is this close to the lane

    // An "Autopilot" object in the scene, set up from the tuning.
    static Autopilot& addTo(engine::Scene& scene);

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
