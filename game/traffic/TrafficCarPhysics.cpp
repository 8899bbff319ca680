#include "game/traffic/TrafficCarPhysics.h"

#include <string>

#include "engine/core/Debug.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Physics.h"
#include "game/scoring/GameLevelSettings.h"
#include "game/vehicle/PlayerCarPhysics.h"

namespace game {

namespace {
constexpr size_t kForwardRaysKept = 8;  // a car's ForwardRays group and what it holds
}  // namespace

TrafficCarPhysics::TrafficCarPhysics() {
    // A pooled car first starts mid-run, when the pool first sends it out; the pool is made at
    // load, and so is the room for the lists its start fills.
    allWheelsTransform.reserve(4);
    frontWheelsTransform.reserve(2);
    rearWheelsTransform.reserve(2);
    forwardRayTransforms.reserve(kForwardRaysKept);
}

void TrafficCarPhysics::reportOnce(const char* what) {
    if (reported_) return;
    reported_ = true;
    engine::Debug::logError(gameObject().name() + ": " + what);
}

void TrafficCarPhysics::onCreate() {
    // The base is not called: a menu car keeps driving as scenery instead of being frozen.
    if (engine::SceneManager::activeScene().name() == "MainMenuScene") isMainMenu = true;
}

bool TrafficCarPhysics::playerAccelSpeed(float& out) {
    PlayerCarPhysics* physics = player ? player->getComponent<PlayerCarPhysics>() : nullptr;
    if (!physics) {
        reportOnce("no player car with PlayerCarPhysics in the scene; traffic keeps its speed");
        return false;
    }
    out = physics->accelSpeed;
    return true;
}

void TrafficCarPhysics::onEnable() {
    if (isMainMenu) {
        idleSpeed = engine::Random::range(20.0f, 50.0f);
        return;
    }
    player = engine::GameObject::findWithTag("Player");
    DefaultValues();
    float accel = 0.0f;
    if (playerAccelSpeed(accel)) {
        playerCarSpeed = accel;
        idleSpeed = SetSpeed(accel);
    }
}

void TrafficCarPhysics::onDisable() {
    if (!isMainMenu) DefaultValues();
}

void TrafficCarPhysics::onStart() {
    if (!isMainMenu) player = engine::GameObject::findWithTag("Player");
    carBaseRb = getComponent<engine::Rigidbody>();
    if (!carBaseRb) {
        broken_ = true;
        reportOnce("no Rigidbody on the traffic car; it stays where it is");
    }
    forwardRayTransforms.clear();
    if (engine::GameObject* rays = gameObject().findChild("ForwardRays")) {
        // The group itself first, then every descendant, depth first.
        struct Walk {
            static void add(engine::GameObject& g, std::vector<engine::Transform*>& out) {
                out.push_back(&g.transform());
                for (const auto& c : g.children()) add(*c, out);
            }
        };
        Walk::add(*rays, forwardRayTransforms);
    }
    targetLayerMask = engine::LayerMask::getMask("RaycastTarget");
    FindWheelTransforms();
    DefaultValues();
    if (isMainMenu) {
        idleSpeed = engine::Random::range(20.0f, 50.0f);
        return;
    }
    float accel = 0.0f;
    if (playerAccelSpeed(accel)) {
        playerCarSpeed = accel;
        idleSpeed = SetSpeed(accel);
    }
}

float TrafficCarPhysics::SetSpeed(float playerSpeed) {
    const GameLevelSettings* settings = GameLevelSettings::Instance;
    if (!settings) return idleSpeed;
    const float x = transform().position().x;
    const bool sameDirection = settings->isTwoWay ? x > 0.0f : settings->isOneWay;
    const bool oncoming = settings->isTwoWay && x < 0.0f;
    if (sameDirection)
        idleSpeed = engine::Random::range(playerSpeed * 0.25f, playerSpeed / 3.0f);
    else if (oncoming)
        idleSpeed = engine::Random::range(playerSpeed / 20.0f, playerSpeed / 18.0f);
    return idleSpeed;
}

void TrafficCarPhysics::DefaultValues() {
    if (carBaseRb) {
        carBaseRb->setVelocity(glm::vec3(0.0f));
        carBaseRb->setAngularVelocity(glm::vec3(0.0f));
    } else {
        reportOnce("carBaseRb is not set on the traffic car");
    }
    if (!isMainMenu) playerCarSpeed = 0.0f;
}

void TrafficCarPhysics::onPhysicsStep() {
    if (broken_ || !carBaseRb) return;
    carBaseRb->setDrag(trafficGroundDrag);
    HandleSuspension();
    HandleTurning();
    HandleFrictionTraction(frontTraction, rearTraction);
    FrontRaycastCheck();
}

void TrafficCarPhysics::FrontRaycastCheck() {
    if (forwardRayTransforms.empty()) return;
    const engine::Transform& body = carBaseRb->gameObject().transform();
    const glm::vec3 origin = body.position();
    // One pass per entry of the group, and every pass casts the same two rays from the body (the
    // entries' own poses are not used): cast them once, push once per entry.
    const float reach = static_cast<float>(trafficForwardRayLength);
    if (reach > 0.0f && engine::Physics::Raycast(origin, body.forward(), reach, targetLayerMask)) return;
    if (!engine::Physics::Raycast(origin, -body.up(), groundRayLength, groundLayer)) return;
    for (size_t i = 0; i < forwardRayTransforms.size(); ++i) HandleMovement();
}

void TrafficCarPhysics::HandleMovement() {
    if (!carBaseRb) return;
    carBaseRb->addForce(carBaseRb->gameObject().transform().forward() * idleSpeed, engine::ForceMode::Acceleration);
}

}  // namespace game
