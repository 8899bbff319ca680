/*
 * Turns driver commands and wheel rays into forces on one rigid body. The wheel points are looked
 * up once and sorted by axle, and the step methods loop over those lists, so an empty list simply
 * yields no force. Suspension reads each wheel's world pose and keeps it; drive, steering and grip
 * reuse that pose while it is still valid, which makes suspension the natural first step. Steering
 * updates the kept pose as it turns a wheel, so grip run after it acts along the new direction.
 */
#include "game/vehicle/CarPhysicsMaster.h"

#include <array>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/MathUtil.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"

namespace game {

CarPhysicsMaster::CarPhysicsMaster()
    : wheelsRotateRight(engine::euler(0.0f, 25.0f, 0.0f)),
      wheelsRotateLeft(engine::euler(0.0f, -25.0f, 0.0f)),
      wheelsRotateStraight(engine::euler(0.0f, 0.0f, 0.0f)) {}

// A subclass has to set carBaseRb before calling this, otherwise the menu branch cannot freeze the
// body.
void CarPhysicsMaster::onCreate() {
    Instance = this;
    scene = &engine::SceneManager::activeScene();
    if (scene->name() == "MainMenuScene") {
        // In the front end the car is scenery: it stands still and runs no steps.
        if (carBaseRb) {
            carBaseRb->setIsKinematic(true);
            carBaseRb->setUseGravity(false);
        }
        setEnabled(false);
    }
}

bool CarPhysicsMaster::wantsAccelerate() const {
    return moveInput > 0.0f || engine::Input::getAxisRaw("Vertical") > 0.0f;
}
bool CarPhysicsMaster::wantsBrake() const {
    return moveInput < 0.0f || engine::Input::getAxisRaw("Vertical") < 0.0f;
}
bool CarPhysicsMaster::wantsRight() const {
    return turnInput > 0.0f || engine::Input::getAxisRaw("Horizontal") > 0.0f;
}
bool CarPhysicsMaster::wantsLeft() const {
    return turnInput < 0.0f || engine::Input::getAxisRaw("Horizontal") < 0.0f;
}

void CarPhysicsMaster::FindWheelTransforms() {
    allWheelsTransform.clear();
    frontWheelsTransform.clear();
    rearWheelsTransform.clear();
    static constexpr std::array<const char*, 4> kNames{"LR", "LF", "RF", "RR"};
    for (const char* name : kNames) {
        engine::GameObject* wheel = gameObject().findChild(name);
        if (!wheel) {
            engine::Debug::logError(gameObject().name() + ": wheel point '" + name + "' is missing");
            // Stopping here leaves both axle lists empty, so a car with a missing point gets no
            // steering or grip and no front or rear drive.
            return;
        }
        allWheelsTransform.push_back(wheel);
    }
    for (engine::GameObject* wheel : allWheelsTransform) {
        const std::string& n = wheel->name();
        // The last letter names the axle and the first the side: "RF" is a front wheel although it
        // starts with R.
        if (!n.empty() && n.back() == 'F') frontWheelsTransform.push_back(wheel);
        if (!n.empty() && n.back() == 'R') rearWheelsTransform.push_back(wheel);
    }
}

// Matches by address and then by change epoch. Slots not yet filled hold a null wheel and so never
// match.
CarPhysicsMaster::WheelPose* CarPhysicsMaster::keptPose(const engine::Transform& wheel) {
    for (WheelPose& p : wheelPoses_)
        if (p.wheel == &wheel && !wheel.changedSince(p.epoch)) return &p;
    return nullptr;
}

void CarPhysicsMaster::wheelPose(const engine::Transform& wheel, glm::vec3& at, glm::quat& rotation) {
    if (const WheelPose* p = keptPose(wheel)) {
        at = p->at;
        rotation = p->rotation;
        return;
    }
    at = wheel.position();
    rotation = wheel.rotation();
}

void CarPhysicsMaster::HandleSuspension() {
    if (!carBaseRb) return;
    // The ray reaches the ground at full spring extension plus the wheel radius, so a hit at
    // exactly this distance means no compression.
    const float length = springRestLength + wheelsRadius;
    for (size_t i = 0; i < allWheelsTransform.size(); ++i) {
        const engine::Transform& wheel = allWheelsTransform[i]->transform();
        const glm::vec3 at = wheel.position();
        const glm::quat rotation = wheel.rotation();
        // Stored before the ray is cast, so a wheel in the air also has a pose for the later
        // steps. The size test limits the store to its four slots.
        if (i < wheelPoses_.size()) wheelPoses_[i] = {&wheel, at, rotation, engine::Transform::changeEpoch()};
        const glm::vec3 up = rotation * glm::vec3(0.0f, 1.0f, 0.0f);
        if (!engine::Physics::Raycast(at, -up, length, springRay)) {
            // One field serves all wheels in turn, so after the loop it describes the last wheel.
            // Clearing it on a miss keeps the previous wheel's hit from lingering.
            springRay = engine::RaycastHit{};
            continue;
        }
        const glm::vec3 v = carBaseRb->getPointVelocity(at);
        // Spring push minus damping along the wheel's up axis. With length 0.6, distance 0.4,
        // springForce 30000 and damping 2000, a point sinking at 0.5 gets 6000 + 1000 = 7000.
        const float f = springForce * (length - springRay.distance) - dampingFroce * glm::dot(v, up);
        carBaseRb->addForceAtPosition(up * f, at, engine::ForceMode::Force);
    }
}

void CarPhysicsMaster::HandleMovement() {
    // Other kinds of car get no drive from this method.
    if (charSelect != CharSelect::Player) return;
    float accelType = idleSpeed;
    // Both tests can pass at once, for example touch gas at 1 with the axis at -1; accelerate then
    // wins.
    if (wantsAccelerate())
        accelType = accelSpeed;
    else if (wantsBrake())
        accelType = brakeSpeed;
    // The divisor equals the number of driven wheels, so the total stays the same for each layout:
    // a speed value of 20 gives 5 on each of four wheels or 10 on each of two.
    switch (driveAxle) {
        case DriveAxle::AllWheelDrive: MoveType(accelType, allWheelsTransform, 4); break;
        case DriveAxle::RearDrive: MoveType(accelType, rearWheelsTransform, 2); break;
        case DriveAxle::FrontDrive: MoveType(accelType, frontWheelsTransform, 2); break;
        default: break;
    }
}

void CarPhysicsMaster::MoveType(float accelType, const std::vector<engine::GameObject*>& torqueAxleWheels,
                                int powerDevider) {
    if (!carBaseRb) return;
    for (engine::GameObject* wheel : torqueAxleWheels) {
        glm::vec3 at;
        glm::quat rotation;
        wheelPose(wheel->transform(), at, rotation);
        const glm::vec3 forward = rotation * glm::vec3(0.0f, 0.0f, 1.0f);
        carBaseRb->addForceAtPosition(forward * (accelType / static_cast<float>(powerDevider)), at,
                                      engine::ForceMode::Acceleration);
    }
}

void CarPhysicsMaster::HandleTurning() {
    glm::quat target;
    if (charSelect == CharSelect::Player) {
        if (wantsRight())
            target = wheelsRotateRight;
        else if (wantsLeft())
            target = wheelsRotateLeft;
        else
            target = wheelsRotateStraight;
    } else if (charSelect == CharSelect::Traffic) {
        target = wheelsRotateStraight;
    } else {
        // Any other kind keeps its wheels as they are.
        return;
    }
    TurnType(frontWheelsTransform, target, wheelTurnLerpSpeed);
}

// Blends each wheel's world rotation toward the target and writes the result back as a local
// rotation. Each call covers a share of what remains: at 0.5, a wheel at 0 degrees heading for 25
// reaches 12.5, then 18.75, while the body keeps its heading. Because the target is a world
// heading, a body that has itself turned 25 degrees is in line with its wheels.
void CarPhysicsMaster::TurnType(const std::vector<engine::GameObject*>& turnAxleWheels, glm::quat turnDirection,
                                float turnSpeed) {
    // The points under one parent (the body) share its rotation and the inverse of it: read once,
    // and used as rotation() and setRotation() use them, for the same bits.
    const engine::Transform* parent = nullptr;
    uint64_t parentRead = 0;
    glm::quat parentRotation(1.0f, 0.0f, 0.0f, 0.0f), toParent(1.0f, 0.0f, 0.0f, 0.0f);
    for (engine::GameObject* wheel : turnAxleWheels) {
        engine::Transform& t = wheel->transform();
        const engine::Transform* p = t.parent();
        if (!p) {
            t.setRotation(engine::quatLerp(t.rotation(), turnDirection, turnSpeed));
            continue;
        }
        if (p != parent || p->changedSince(parentRead)) {
            parent = p;
            parentRead = engine::Transform::changeEpoch();
            parentRotation = p->rotation();
            toParent = glm::inverse(parentRotation);
        }
        const glm::quat world = engine::quatLerp(parentRotation * t.localRotation(), turnDirection, turnSpeed);
        const glm::quat local = glm::normalize(toParent * world);
        // A pose the suspension read, still good, stays good with the new turn: turning moves no
        // point, and the world rotation is the parent's times the local one, as rotation() has it.
        WheelPose* kept = keptPose(t);
        // The lookup has to come before this write, which changes the wheel and would make its
        // kept pose look stale. The epoch is taken after the write for the same reason.
        t.setLocalRotation(local);
        if (kept) {
            kept->rotation = parentRotation * local;
            kept->epoch = engine::Transform::changeEpoch();
        }
    }
}

void CarPhysicsMaster::HandleFrictionTraction(float frontWheelTraction, float rearWheelTraction) {
    if (!carBaseRb) return;
    const float h = engine::Physics::fixedDeltaTime();
    auto grip = [&](const std::vector<engine::GameObject*>& wheels, float traction) {
        for (engine::GameObject* wheel : wheels) {
            // up() and right() from one rotation, as they compute them.
            glm::vec3 at;
            glm::quat rotation;
            wheelPose(wheel->transform(), at, rotation);
            // A wheel whose ray finds nothing below it has no grip.
            if (!engine::Physics::Raycast(at, -(rotation * glm::vec3(0.0f, 1.0f, 0.0f)))) continue;
            const glm::vec3 right = rotation * glm::vec3(1.0f, 0.0f, 0.0f);
            // Opposes the sideways speed of the wheel point. Dividing by the step length makes the
            // force large enough to act within one step: a slip of 2 with traction 0.5 and a step
            // of 0.02 gives -50.
            const float g = -glm::dot(carBaseRb->getPointVelocity(at), right) * traction / h;
            carBaseRb->addForceAtPosition(right * g, at, engine::ForceMode::Force);
        }
    };
    grip(frontWheelsTransform, frontWheelTraction);
    grip(rearWheelsTransform, rearWheelTraction);
}

}  // namespace game
