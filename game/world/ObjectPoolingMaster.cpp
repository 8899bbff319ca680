/*
 * Makes one object per pool slot up front and hands the slots out in a fixed cycle. PoolCreate
 * leaves its copies switched off, and PoolTake moves the next free one into place and switches it
 * on; both pass rotations through placementRotation.
 */
#include "game/world/ObjectPoolingMaster.h"

#include <cmath>
#include <string>

#include "engine/core/Debug.h"

namespace game {

// The test is on the squared length, so a quaternion shorter than about 1e-6 becomes the identity
// instead of being divided by almost nothing. (2, 0, 0, 0) has squared length 4 and is halved to
// (1, 0, 0, 0).
glm::quat ObjectPoolingMaster::placementRotation(const glm::quat& rotation) {
    const float len2 = glm::dot(rotation, rotation);
    if (len2 < 1e-12f) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    return rotation / std::sqrt(len2);
}

// With 10 slots, index 9 steps to 10 and wraps to 0. An empty pool also gives 0, which is no valid
// slot, so callers test for emptiness first.
void ObjectPoolingMaster::advancePoolIndex() {
    ++currentPoolIndex;
    if (currentPoolIndex >= static_cast<int32_t>(gameObjectPool.size())) currentPoolIndex = 0;
}

void ObjectPoolingMaster::PoolCreate() {
    const size_t size = gameObjectPoolSize > 0 ? static_cast<size_t>(gameObjectPoolSize) : 0;
    gameObjectPool.assign(size, nullptr);
    for (size_t i = 0; i < size; ++i) {
        if (i >= gameObjectPrefab.size() || !gameObjectPrefab[i].valid()) {
            // A slot without a template stays empty; a take that lands on it is dropped.
            engine::Debug::logError(gameObject().name() + ": no template for pool slot " + std::to_string(i));
            continue;
        }
        const engine::Template& t = gameObjectPrefab[i];
        engine::GameObject& copy = t.instantiate(t.position(), placementRotation(glm::quat(0, 0, 0, 0)));
        gameObjectPool[i] = &copy;
        copy.setActive(false);
    }
}

void ObjectPoolingMaster::PoolTake(glm::vec3 position, glm::quat rotation) {
    if (gameObjectPool.empty()) return;
    // The index moves even when the request is then dropped, so a busy or empty slot does not
    // block the next request. Starting from 0, the first take uses slot 1 if there is one.
    advancePoolIndex();
    engine::GameObject* slot = gameObjectPool[static_cast<size_t>(currentPoolIndex)];
    if (!slot || slot->destroyed()) return;
    if (slot->activeInHierarchy()) return;  // still in use: the request is dropped
    slot->setActive(false);
    slot->transform().setPosition(position);
    slot->transform().setRotation(placementRotation(rotation));
    slot->setActive(true);  // enable hooks see the new pose
}

}  // namespace game
