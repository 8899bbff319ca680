#pragma once

#include <glm/glm.hpp>

#include "engine/core/Routine.h"
#include "engine/core/Script.h"
#include "engine/core/SenderEvent.h"
#include "engine/core/Transform.h"
#include "game/ErrorOnce.h"

namespace game {

// The driving camera: follows the car from a fixed height and distance, stays over the road's
// centre line, never turns; shakes on a hit, harder on a wreck, and jitters lightly while the car
// is above the high-speed threshold.
class CameraCustom : public engine::Script {
public:
    static inline CameraCustom* Instance = nullptr;

    void onCreate() override;
    void onStart() override;
    void onPhysicsStep() override;

    // One high-speed jitter.
    void ShakeCamera(float duration, float magnitude);
    // The shake burst; the caller starts it on this component.
    engine::Routine ShakeCameraOnceCorout(float duration, float magnitude);

    float GetShakeDuration() const { return duration; }
    float GetShakeMagnitude() const { return magnitude; }

    void Instance_OnCollision();
    void Instance_OnHealthZero(engine::Component* sender, const engine::EventArgs& e);
    void Instance_OnDamaged();

    // Scene set-up.
    void setTarget(engine::Transform* t) { target = t; }
    void setOffset2(const glm::vec3& v) { offset2 = v; }
    void setLerpspeed(float v) { lerpspeed = v; }
    void setDecreaseFactor(float v) { decreaseFactor = v; }
    void setDuration(float v) { duration = v; }
    void setMagnitude(float v) { magnitude = v; }
    void setShakeLerp(float v) { shakeLerp = v; }

    engine::Transform* getTarget() const { return target; }
    const glm::vec3& getOffset2() const { return offset2; }
    const glm::vec3& getDesiredOffset() const { return desiredOffset; }
    const glm::vec3& getPositionBeforeShake() const { return positionBeforeShake; }
    float getLerpspeed() const { return lerpspeed; }
    float getDecreaseFactor() const { return decreaseFactor; }
    float getShakeLerp() const { return shakeLerp; }

private:
    void CameraMovement();
    void startBurst(float burstMagnitude);

    engine::Transform* target = nullptr;
    glm::vec3 offset2{0.0f};
    glm::vec3 desiredOffset{0.0f};
    float lerpspeed = 0.2f;
    glm::vec3 positionBeforeShake{0.0f};
    float decreaseFactor = 1.0f;
    float duration = 0.0f;
    float magnitude = 0.1f;
    float shakeLerp = 0.6f;
    ErrorOnce missing_;
};

}  // namespace game
