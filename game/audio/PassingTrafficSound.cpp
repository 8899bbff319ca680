/*
 * Watches the traffic pool each frame and plays a one-shot when a car's z offset from the player
 * changes sign at close range. along_ and seen_ run parallel to the pool, so a slot's last offset
 * can be compared with its present one.
 */
#include "game/audio/PassingTrafficSound.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/world/ObjectPoolingMaster.h"

namespace game {

// A car 3 units to the right closing at 30 gives near 0.7, so gain 0.7, pitch 1.175 and pan 0.75.
PassingTrafficSound::Pass PassingTrafficSound::passOf(float side, float closing) {
    const float near = 1.0f - 0.6f * std::min(1.0f, std::fabs(side) / kNearSide);
    return {std::clamp(closing / 30.0f, 0.25f, 1.0f) * near, std::clamp(0.8f + closing / 80.0f, 0.8f, 1.4f),
            std::clamp(side / 4.0f, -1.0f, 1.0f)};
}

void PassingTrafficSound::onStart() {
    player_ = engine::GameObject::findWithTag("Player");
    traffic_ = ObjectPoolingMaster::Instance;  // the traffic pool is the one that fills it
}

void PassingTrafficSound::onFrame() {
    const float dt = engine::Engine::current().deltaTime();
    // The closing speed is divided by dt, so a frame without time is skipped.
    if (!player_ || !traffic_ || dt <= 0.0f) return;
    const std::vector<engine::GameObject*>& pool = traffic_->gameObjectPool;
    if (along_.size() != pool.size()) {  // once, after the pool is made
        along_.assign(pool.size(), 0.0f);
        seen_.assign(pool.size(), 0);
    }
    const glm::vec3 at = player_->transform().position();
    for (size_t i = 0; i < pool.size(); ++i) {
        const engine::GameObject* car = pool[i];
        if (!car || !car->activeInHierarchy()) {
            seen_[i] = 0;
            continue;
        }
        const glm::vec3 rel = car->transform().position() - at;
        const bool near = std::fabs(rel.x) < kNearSide && std::fabs(rel.z) < kNearAlong;
        // Both offsets must be within kNearAlong, so a car moved from far ahead to behind makes no
        // sound.
        if (seen_[i] && near && std::fabs(along_[i]) < kNearAlong && (along_[i] > 0.0f) != (rel.z > 0.0f)) {
            const Pass p = passOf(rel.x, std::fabs(rel.z - along_[i]) / dt);
            engine::AudioSystem::current().play("pass", engine::AudioBus::Effects, p.gain, p.pitch, p.pan);
        }
        along_[i] = rel.z;
        seen_[i] = 1;
    }
}

}  // namespace game
