#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Script.h"
#include "engine/core/Template.h"

namespace game {

class PlayerCarPhysics;

// Base of the spawners that keep things appearing ahead of the car (traffic, fuel cans,
// checkpoints, scenery). Every pooled object is made once when the scene starts and afterwards
// only moved and switched on; whoever is done with one switches it off, which gives it back.
class ObjectPoolingMaster : public engine::Script {
public:
    // One slot shared by every pool class; only the traffic pool fills it.
    static inline ObjectPoolingMaster* Instance = nullptr;

    engine::GameObject* player = nullptr;
    PlayerCarPhysics* playerPhysics = nullptr;
    glm::vec3 objectSpawnPosition{0.0f};
    glm::quat objectSpawnRotation{0.0f, 0.0f, 0.0f, 0.0f};  // all zero: placed with no rotation
    int32_t spawnPosXAxisMin = 0;
    int32_t spawnPosXAxisMax = 0;  // exclusive
    int32_t spawnPosXAxis = 0;
    int32_t spawnPosZAxisMin = 0;
    int32_t spawnPosZAxisMax = 0;  // exclusive
    int32_t spawnPosZAxis = 0;
    float timer = 0.0f;
    float timerMax = 0.5f;
    std::vector<engine::Template> gameObjectPrefab;  // slot i is made from element i
    std::vector<engine::GameObject*> gameObjectPool;
    int32_t gameObjectPoolSize = 10;
    int32_t currentPoolIndex = 0;

    void onCreate() override {}
    void onStart() override {}
    void onFrame() override {}

    virtual void PoolCreate();
    virtual void PoolTake(glm::vec3 position, glm::quat rotation);

    // A stored rotation of all zeros means "none"; anything else is used normalised.
    static glm::quat placementRotation(const glm::quat& rotation);

protected:
    // Moves the cyclic index on by one slot, wrapping at the pool's length.
    void advancePoolIndex();
};

}  // namespace game
