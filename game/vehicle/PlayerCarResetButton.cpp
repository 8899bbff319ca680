/*
 * Eases the player's car back to a given pose over several frames while its control and physics
 * are switched off. A click computes the target from the car's present place and starts the
 * routine, which hands the car back once it has arrived.
 */
#include "game/vehicle/PlayerCarResetButton.h"

#include <glm/gtx/norm.hpp>

#include "engine/core/MathUtil.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "game/vehicle/PlayerCarPhysics.h"

namespace game {

void PlayerCarResetButton::onCreate() { bindInstance(Instance); }

void PlayerCarResetButton::onStart() {
    player = engine::GameObject::findWithTag("Player");
    if (auto* button = getComponent<engine::Button>()) button->onClick.addListener([this] { OnResetClicked(); }, this);
}

void PlayerCarResetButton::OnResetClicked() {
    if (!player) return;
    zeroPos = glm::vec3(0.0f, 0.5f, player->transform().position().z);
    zeroRot = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    startRoutine(ResetCarCoroutine(zeroPos, zeroRot));
}

// The target is taken by value, so it survives the waits between frames. The speed must be above 0
// for a car away from the target to arrive.
engine::Routine PlayerCarResetButton::ResetCarCoroutine(glm::vec3 targetPos, glm::quat targetRot) {
    if (!player) co_return;
    engine::GameObject* car = player;
    for (;;) {
        auto* control = car->getComponent<PlayerCarPhysics>();
        auto* body = car->getComponent<engine::Rigidbody>();
        if (control) control->setEnabled(false);
        if (body) body->setIsKinematic(true);

        // Per frame and not scaled by time, so a reset also finishes while the game is paused.
        engine::Transform& t = car->transform();
        t.setRotation(engine::quatLerp(t.rotation(), targetRot, lerpSpeed));
        const glm::vec3 p = t.position();
        // At 0.5 the gap halves each frame: a car 4 units off is at 2, then 1, and is within the
        // tolerance after 19 frames.
        t.setPosition(p + (targetPos - p) * engine::clamp01(lerpSpeed));

        co_await engine::nextFrame();

        // Compares squared distance, so 1e-10 means 0.00001 units. Rotation is not tested; it
        // eases by the same factor over the same frames.
        if (glm::distance2(car->transform().position(), targetPos) < 1e-10f) {
            if (control) control->setEnabled(true);
            if (body) body->setIsKinematic(false);
            co_return;
        }
    }
}

}  // namespace game
