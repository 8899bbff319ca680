#pragma once

namespace engine {

// How a force or torque handed to a Rigidbody is applied.
enum class ForceMode {
    Force,           // continuous, scaled by 1 / mass (or inertia), over the next physics step
    Acceleration,    // continuous, mass-independent, over the next physics step
    Impulse,         // instant change of momentum
    VelocityChange,  // instant change of velocity, mass-independent
};

}  // namespace engine
