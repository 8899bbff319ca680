/*
 * Moves the camera in the physics step, easing it towards a point set from the car's height and
 * distance, then adds a jitter when the displayed speed is above the score's barrier. Hits and the
 * wreck start a separate routine that shakes it frame by frame. Both shakes push the current local
 * position and share positionBeforeShake, while the follow movement keeps drawing the camera back.
 */
#include "game/camera/CameraCustomController.h"

#include "engine/core/GameObject.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/condition/PlayerCollision.h"
#include "game/hud/InGamePlayerStatusUI.h"
#include "game/scoring/RoadBonusScoreCalc.h"

namespace game {

void CameraCustom::onCreate() { bindInstance(Instance); }

void CameraCustom::onStart() {
    engine::GameObject* car = engine::GameObject::findWithTag("Player");
    target = car ? &car->transform() : nullptr;

    // The car's condition sets its singleton when created, so it is there by now if the scene
    // has one; without it the camera simply never shakes on hits.
    if (PlayerCollision* condition = PlayerCollision::Instance) {
        condition->OnCollision.subscribe(this, [this] { Instance_OnCollision(); });
        condition->OnHealthZero.subscribe(this, [this](engine::Component* sender, const engine::EventArgs& e) {
            Instance_OnHealthZero(sender, e);
        });
    }
}

void CameraCustom::onPhysicsStep() {
    // Following comes first, so it works without the display or the score, and the jitter lands on
    // the position just reached.
    CameraMovement();
    const InGamePlayerStatusUI* display = InGamePlayerStatusUI::Instance;
    const RoadBonusScoreCalc* score = RoadBonusScoreCalc::Instance;
    if (!display || !score) return missing_("CameraCustom: no InGamePlayerStatusUI or RoadBonusScoreCalc; no high-speed jitter");
    if (display->currentSpeed() > score->highSpeedBarrier()) ShakeCamera(duration, magnitude);
}

void CameraCustom::CameraMovement() {
    if (!target) return;
    const glm::vec3 t = target->position();
    // x is a constant zero, so the car's sideways movement is ignored.
    desiredOffset = glm::vec3(0.0f, t.y + offset2.y, t.z + offset2.z);
    engine::Transform& self = transform();
    const glm::vec3 p = self.position();
    // The fraction is applied per physics step, not per second: at 0.2 a gap of 10 becomes 8, then
    // 6.4. Changing the step rate changes how tightly the camera follows.
    self.setPosition(p + (desiredOffset - p) * engine::clamp01(lerpspeed));
}

void CameraCustom::ShakeCamera(float duration, float magnitude) {
    // A call shorter than a physics step has nothing to jitter over.
    if (duration <= 0.0f) return;
    engine::Transform& self = transform();
    positionBeforeShake = self.localPosition();
    const glm::vec3 r = engine::Random::insideUnitSphere();
    // The offset is not undone here; at magnitude 0.1 and shakeLerp 0.6 one call moves the camera
    // by at most 0.06.
    self.setLocalPosition(positionBeforeShake + r * magnitude * engine::clamp01(shakeLerp));
}

engine::Routine CameraCustom::ShakeCameraOnceCorout(float duration, float magnitude) {
    while (duration > 0.0f) {
        engine::Transform& self = transform();
        // Taken anew each frame, so it holds the position before the latest jitter, not before the
        // burst.
        positionBeforeShake = self.localPosition();
        self.setLocalPosition(positionBeforeShake + engine::Random::insideUnitSphere() * magnitude * engine::clamp01(shakeLerp));
        // A decreaseFactor of 2 halves the burst; it must be above zero or the loop does not end.
        duration -= engine::Time::deltaTime() * decreaseFactor;
        co_await engine::nextFrame();
    }
    // The countdown normally overshoots below zero, which leads to one last partial step back. A
    // burst started with zero duration skips both the loop and this.
    if (duration < 0.0f) {
        duration = 0.0f;
        engine::Transform& self = transform();
        const glm::vec3 p = self.localPosition();
        self.setLocalPosition(p + (positionBeforeShake - p) * engine::clamp01(shakeLerp));
    }
}

// Each call starts its own routine and does not stop an earlier one, so bursts can overlap.
void CameraCustom::startBurst(float burstMagnitude) { startRoutine(ShakeCameraOnceCorout(duration, burstMagnitude)); }

void CameraCustom::Instance_OnCollision() { startBurst(magnitude); }

void CameraCustom::Instance_OnHealthZero(engine::Component*, const engine::EventArgs&) { startBurst(magnitude * 1.5f); }

void CameraCustom::Instance_OnDamaged() { startBurst(magnitude); }

}  // namespace game
