#pragma once

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Script.h"
#include "engine/physics/Rigidbody.h"

namespace game {

class TrafficCarPhysics;

// Takes a traffic car off the road: two seconds after the player hits it (it loses drive and grip
// and spins away smoking), two seconds after a check every `timerMax` seconds finds it behind the
// player car or too far away, and at once when it touches another traffic car. Switching the car
// off is what gives it back to its pool. `isHit` lets the player's damage count each car once.
class TrafficCarsDestroy : public engine::Script {
public:
    bool isHit = false;

    void onCreate() override;
    void onStart() override;
    void onEnable() override;
    void onDisable() override;
    void onPhysicsStep() override;
    void onCollisionEnter(const engine::Collision& collision) override;

    engine::Routine TrafficDisable();

    // Scene set-up (editor-visible fields).
    void setSmokeUI(engine::GameObject* smoke) { smokeUI = smoke; }
    void setScratchUI(engine::GameObject* scratch) { scratchUI = scratch; }
    engine::GameObject* smokeObject() const { return smokeUI; }
    engine::GameObject* scratchObject() const { return scratchUI; }
    void setAngularVel(float v) { angularVel = v; }
    void setTimerMax(float v) { timerMax = v; }
    void setTimer(float v) { timer = v; }

    const glm::vec3& directionToPlayer() const { return dirToPlayer; }
    float removalTimer() const { return timer; }
    float removalInterval() const { return timerMax; }
    bool isMainMenuScene() const { return isMainMenu; }

private:
    engine::Transform* player = nullptr;
    TrafficCarPhysics* trafficPhysics = nullptr;
    engine::Rigidbody* carBaseRb = nullptr;
    glm::vec3 dirToPlayer{0.0f};
    uint32_t playerCarLayer = 0;
    engine::GameObject* scratchUI = nullptr;
    engine::GameObject* smokeUI = nullptr;
    float angularVel = 10.0f;
    float timer = 0.0f;
    float timerMax = 2.0f;
    bool isMainMenu = false;

    void removalCheck();
    bool shouldRemove();
    void reportOnce(const std::string& what);
    bool reported_ = false;
};

}  // namespace game
