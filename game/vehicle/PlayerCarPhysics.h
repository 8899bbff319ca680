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
    // A non-zero value holds the input like a touch control; 0 releases it.
    void MovePress(float value) { press(moveInput, moveTouchHeld_, value); }
    void SteerPress(float value) { press(turnInput, turnTouchHeld_, value); }

private:
    bool moveTouchHeld_ = false;
    bool turnTouchHeld_ = false;

    static void press(float& input, bool& held, float value) {
        input = value;
        held = value != 0.0f;
    }
    // Keys and pads press the same gas as touch: while no touch control holds an input, it takes
    // the raw axis, so whoever reads moveInput (traffic waves, fuel) sees every driver.
    void FoldAxes();
    // Wires pointer-enter and pointer-exit of the four controls; false when one is missing, and
    // the wiring stops there.
    bool TouchControlsEvent(engine::GameObject* turnLeftImage, engine::GameObject* turnRightImage,
                            engine::GameObject* gasImage, engine::GameObject* brakeImage);
};

}  // namespace game
