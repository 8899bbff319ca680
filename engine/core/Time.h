#pragma once

#include <cstdint>

namespace engine {

// The frame loop's clock, read by game code. Inside a physics-step hook deltaTime() is the fixed
// step, as physics code expects.
class Time {
public:
    static float deltaTime();           // scaled duration of this frame (fixed step in physics)
    static float unscaledDeltaTime();
    static float fixedDeltaTime() { return 0.02f; }
    static float time();                // scaled game time since start
    static double timeAsDouble();
    static float unscaledTime();
    static float timeScale();
    static void setTimeScale(float scale);
    static uint64_t frameCount();
    static uint64_t physicsStepCount();
    static bool inPhysicsStep();
};

}  // namespace engine
