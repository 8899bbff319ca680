/*
 * Waits out a delay in a routine begun at start, then plays a particle effect and passes a stress
 * value to the target. A missing effect does not stop the shake, while a missing target ends the
 * routine.
 */
#include "game/effects/Explosion.h"

#include <algorithm>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "game/camera/ShakeableTransform.h"

namespace game {

void Explosion::onStart() { startRoutine(Blast()); }

float Explosion::StressAt(float distance, float range, float maximumStress) {
    if (!(range > 0.0f)) return maximumStress;
    const float p = std::clamp(distance / range, 0.0f, 1.0f);
    // The squared falloff stays strong near the blast: distance 20 in a range of 40 gives p = 0.5,
    // and 0.75 * 0.6 = 0.45.
    return (1.0f - p * p) * maximumStress;
}

engine::Routine Explosion::Blast() {
    co_await engine::waitSeconds(delay);
    if (auto* effect = getComponent<engine::ParticleSystem>()) effect->play();
    else missing_("Explosion: no particle effect on '" + gameObject().name() + "'");
    if (!target) {
        missing_("Explosion: no target to shake");
        co_return;
    }
    if (!(range > 0.0f)) missing_("Explosion: a range of 0 or less; the target gets the full stress");
    const float d = glm::distance(transform().position(), target->transform().position());
    target->InduceStress(StressAt(d, range, maximumStress));
}

}  // namespace game
