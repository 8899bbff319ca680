/*
 * Starts health at its maximum and reports the ratio of the two.
 */
#include "game/condition/HealthSystem.h"

#include "engine/core/MathUtil.h"

namespace game {

void HealthSystem::onStart() { healthAmount = healthAmountMax; }

float HealthSystem::GetHealthAmountNormalized() const {
    return engine::ratioOrZero(static_cast<float>(healthAmount), static_cast<float>(healthAmountMax));
}

}  // namespace game
