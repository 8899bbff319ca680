/*
 * Feeds the player's input into the shared car model and runs its steps. Start hooks the touch
 * controls to two input values and then finds the wheels; each physics step fills those values
 * from the axes where no touch is held, then applies the forces if the car is over ground. The
 * drive and steering overrides raise their events and hand over to the base, so listeners hear
 * them before that step's force or turn is applied.
 */
#include "game/vehicle/PlayerCarPhysics.h"

#include <array>
#include <functional>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/LayerMask.h"
#include "engine/input/EventTrigger.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"

namespace game {

void PlayerCarPhysics::onCreate() {
    // Fetched before the base call, which freezes this body in the menu.
    carBaseRb = getComponent<engine::Rigidbody>();
    CarPhysicsMaster::onCreate();
}

void PlayerCarPhysics::onStart() {
    touchTurnLeft = engine::GameObject::find("TurnLeft");
    touchTurnRight = engine::GameObject::find("TurnRight");
    touchGas = engine::GameObject::find("Gas");
    touchBrake = engine::GameObject::find("Brake");
    // A missing control also skips the wheel lookup, so the wheel lists stay empty and the car
    // gets no forces.
    if (!TouchControlsEvent(touchTurnLeft, touchTurnRight, touchGas, touchBrake)) return;
    groundLayer = engine::LayerMask::getMask("Ground");
    FindWheelTransforms();
}

bool PlayerCarPhysics::TouchControlsEvent(engine::GameObject* turnLeftImage, engine::GameObject* turnRightImage,
                                          engine::GameObject* gasImage, engine::GameObject* brakeImage) {
    // Opposite controls share one input and one held flag, so left and right write the same value
    // with different signs.
    struct Control {
        engine::GameObject* object;
        const char* name;
        float* input;
        bool* held;
        float pressed;
    };
    const std::array<Control, 4> controls{{
        {turnLeftImage, "TurnLeft", &turnInput, &turnTouchHeld_, -1.0f},
        {turnRightImage, "TurnRight", &turnInput, &turnTouchHeld_, 1.0f},
        {gasImage, "Gas", &moveInput, &moveTouchHeld_, 1.0f},
        {brakeImage, "Brake", &moveInput, &moveTouchHeld_, -1.0f},
    }};
    for (const Control& c : controls) {
        if (!c.object) {
            engine::Debug::logError(std::string("PlayerCarPhysics: touch control '") + c.name + "' not found");
            return false;
        }
        auto* trigger = c.object->getComponent<engine::EventTrigger>();
        if (!trigger) trigger = &c.object->addComponent<engine::EventTrigger>();
        // Copied out of the table because the handlers run long after this local array is gone.
        // The two pointers lead to members of this component, which must outlive the handlers.
        float* input = c.input;
        bool* held = c.held;
        const float pressed = c.pressed;
        trigger->addEntry(engine::EventTriggerType::PointerEnter,
                          std::function<void()>([input, held, pressed] { press(*input, *held, pressed); }));
        trigger->addEntry(engine::EventTriggerType::PointerExit,
                          std::function<void()>([input, held] { press(*input, *held, 0.0f); }));
    }
    return true;
}

void PlayerCarPhysics::FoldAxes() {
    // Move and turn are settled separately: a finger on the gas keeps moveInput at 1 while the
    // keys still steer.
    if (!moveTouchHeld_) moveInput = engine::Input::getAxisRaw("Vertical");
    if (!turnTouchHeld_) turnInput = engine::Input::getAxisRaw("Horizontal");
}

void PlayerCarPhysics::onPhysicsStep() {
    FoldAxes();  // before the ground check: traffic needs the gas while the car is in the air too
    if (!carBaseRb) return;
    const engine::Transform& body = carBaseRb->gameObject().transform();
    // The ray follows the car's own down direction, so an overturned car casts it at the sky.
    if (!engine::Physics::Raycast(body.position(), -body.up(), groundRayLength)) return;  // airborne or on its roof
    // Suspension goes first to refresh the wheel poses the others reuse, and grip goes last so
    // that it acts across the newly turned front wheels.
    HandleSuspension();
    HandleMovement();
    HandleTurning();
    HandleFrictionTraction(frontTraction, rearTraction);
}

void PlayerCarPhysics::HandleMovement() {
    // One of the two events is raised on every grounded step, not just when the state changes, and
    // braking or coasting counts as not accelerating.
    if (wantsAccelerate())
        OnIsAccelerating.raise(this);
    else
        OnIsNotAccelerating.raise(this);
    CarPhysicsMaster::HandleMovement();
}

void PlayerCarPhysics::HandleTurning() {
    if (wantsRight() || wantsLeft())
        OnIsTurning.raise(this);
    else
        OnIsNotTurning.raise(this);
    CarPhysicsMaster::HandleTurning();
}

}  // namespace game
