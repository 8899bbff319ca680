#pragma once

#include "engine/core/SenderEvent.h"
#include "game/vehicle/CarPhysicsMaster.h"

namespace game {

// The player's car: the shared raycast car driven by the four touch controls and the named axes
// "Vertical" and "Horizontal" at once. Every grounded physics step it applies its forces and
// reports whether the driver accelerates and whether the driver steers.
class PlayerCarPhysics : public CarPhysicsMaster {
public:
    engine::SenderEvent OnIsAccelerating;
    engine::SenderEvent OnIsNotAccelerating;
    engine::SenderEvent OnIsTurning;
    engine::SenderEvent OnIsNotTurning;

    void onCreate() override;
    void onStart() override;
    void onPhysicsStep() override;
    void HandleMovement() override;
    void HandleTurning() override;

    // For UI controls the scene may bind (a button's press and release); only the sign matters.
    void MovePress(float value) { moveInput = value; }
    void SteerPress(float value) { turnInput = value; }

private:
    // Wires pointer-enter and pointer-exit of the four controls; false when one is missing, and
    // the wiring stops there.
    bool TouchControlsEvent(engine::GameObject* turnLeftImage, engine::GameObject* turnRightImage,
                            engine::GameObject* gasImage, engine::GameObject* brakeImage);
};

}  // namespace game
