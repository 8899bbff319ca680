#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Script.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"

namespace game {

// The raycast car shared by the player's car and traffic: one rigid body with four wheel points
// ("LR", "LF", "RF", "RR", direct children of the body). Each wheel is a ray cast down from its
// point; springs, drive and sideways grip push the body at the wheel points, and steering turns
// the front points toward a heading fixed to the road. The base runs nothing by itself: each
// subclass calls the steps it wants, in its own order, every physics step.
class CarPhysicsMaster : public engine::Script {
public:
    enum class DriveAxle : int32_t { FrontDrive = 0, RearDrive = 1, AllWheelDrive = 2 };
    enum class CharSelect : int32_t { Player = 0, Traffic = 1, AI = 2 };

    CarPhysicsMaster* Instance = nullptr;  // per car, not static
    engine::Scene* scene = nullptr;
    engine::Rigidbody* carBaseRb = nullptr;
    engine::GameObject* touchTurnLeft = nullptr;
    engine::GameObject* touchTurnRight = nullptr;
    engine::GameObject* touchGas = nullptr;
    engine::GameObject* touchBrake = nullptr;
    std::vector<engine::GameObject*> allWheelsTransform;    // LR, LF, RF, RR
    std::vector<engine::GameObject*> frontWheelsTransform;  // LF, RF
    std::vector<engine::GameObject*> rearWheelsTransform;   // LR, RR
    uint32_t groundLayer = 0;
    float accelSpeed = 0.0f;
    float idleSpeed = 0.0f;
    float brakeSpeed = 0.0f;  // negative: slows the car, then reverses it
    float rearTraction = 0.0f;
    float frontTraction = 0.0f;
    float wheelTurnLerpSpeed = 0.5f;
    float springForce = 0.0f;
    float dampingFroce = 0.0f;
    float springRestLength = 0.0f;
    float springTravel = 0.2f;  // kept for the designer; the spring law does not limit by it
    float wheelsRadius = 0.1f;
    engine::RaycastHit springRay;
    float groundRayLength = 1.0f;
    glm::quat wheelsRotateRight;     // world target, +25 degrees about up unless the template sets it
    glm::quat wheelsRotateLeft;      // world target, -25 degrees about up unless the template sets it
    glm::quat wheelsRotateStraight;  // world target, along the road
    // The player's commands, whatever the device: touch or Move/SteerPress while one is held,
    // else the axis. Only the sign counts.
    float moveInput = 0.0f;
    float turnInput = 0.0f;
    DriveAxle driveAxle = DriveAxle::FrontDrive;
    CharSelect charSelect = CharSelect::Player;
    std::vector<engine::Transform*> forwardRayTransforms;
    float playerCarSpeed = 0.0f;
    engine::GameObject* player = nullptr;
    float trafficGroundDrag = 2.0f;

    CarPhysicsMaster();

    void onCreate() override;
    void onStart() override {}
    void onPhysicsStep() override {}

    virtual void HandleSuspension();
    virtual void HandleMovement();
    virtual void HandleTurning();
    virtual void HandleFrictionTraction(float frontWheelTraction, float rearWheelTraction);
    virtual void MoveType(float accelType, const std::vector<engine::GameObject*>& torqueAxleWheels, int powerDevider);
    virtual void TurnType(const std::vector<engine::GameObject*>& turnAxleWheels, glm::quat turnDirection,
                          float turnSpeed);
    virtual void FindWheelTransforms();

protected:
    // The drive and steering commands: either source passes a test, and the tests run
    // accelerate before brake, right before left.
    bool wantsAccelerate() const;
    bool wantsBrake() const;
    bool wantsRight() const;
    bool wantsLeft() const;

    // A wheel point's world position and rotation: as the suspension last read them (and the
    // steering turned them since) while nothing else of the wheel's hierarchy has changed, else
    // read afresh.
    void wheelPose(const engine::Transform& wheel, glm::vec3& at, glm::quat& rotation);

private:
    struct WheelPose {
        const engine::Transform* wheel = nullptr;
        glm::vec3 at{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        uint64_t epoch = 0;  // Transform::changeEpoch() when read
    };
    std::array<WheelPose, 4> wheelPoses_{};  // by index in allWheelsTransform
    // The wheel's kept pose while it still holds, else null.
    WheelPose* keptPose(const engine::Transform& wheel);
};

}  // namespace game
