/*
 * Turns a single trauma value into a local position and rotation each frame, then lets it decay.
 * InduceStress raises trauma, shake() shapes it, and onFrame scales six noise channels by the
 * result.
 */
#include "game/camera/ShakeableTransform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/MathUtil.h"
#include "engine/core/Noise.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace game {

void ShakeableTransform::onCreate() { seed = engine::Random::value(); }

void ShakeableTransform::InduceStress(float stress) { trauma = std::clamp(trauma + stress, 0.0f, 1.0f); }

// With an exponent of 2, a trauma of 0.5 shakes at 0.25, so small stresses fade into the
// background.
float ShakeableTransform::shake() const { return std::pow(trauma, traumaExponent); }

void ShakeableTransform::onFrame() {
    const float t = engine::Time::time() * frequency;
    const float s = shake();
    // Maps noise from 0..1 to -1..1; the offset gives each axis its own noise row.
    auto channel = [&](float offset) { return 2.0f * engine::Noise::perlin(seed + offset, t) - 1.0f; };
    engine::Transform& self = transform();
    self.setLocalPosition(glm::vec3(maximumTranslationShake.x * s * channel(0.0f),
                                    maximumTranslationShake.y * s * channel(1.0f),
                                    maximumTranslationShake.z * s * channel(2.0f)));
    self.setLocalRotation(engine::euler(maximumAngularShake.x * s * channel(3.0f), maximumAngularShake.y * s * channel(4.0f),
                                        maximumAngularShake.z * s * channel(5.0f)));
    // Decays after the pose is written; at a recoverySpeed of 1, full trauma is gone in one
    // second.
    trauma = std::max(0.0f, trauma - recoverySpeed * engine::Time::deltaTime());
}

}  // namespace game
