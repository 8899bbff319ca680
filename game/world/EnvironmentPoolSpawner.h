#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "game/world/ObjectPoolingMaster.h"

namespace game {

// Roadside scenery: a fixed set of day or night pieces laid end to end ahead of the car in a
// strict cycle. Pieces are never switched off; the oldest one is simply moved to the front.
class EnvironmentPoolSpawner : public ObjectPoolingMaster {
public:
    float distancePlayerSpawnPoint = 50.0f;
    engine::GameObject* lastEnvironmentCollectionPosition = nullptr;
    engine::GameObject* spawnPointGameObject = nullptr;
    std::vector<engine::Template> environmentDayPrefab;
    std::vector<engine::Template> environmentNightPrefab;

    void onCreate() override;
    void onStart() override;
    void onFrame() override;
    void PoolCreate() override;
    void PoolTake(glm::vec3 position, glm::quat rotation) override;

    void SpawnEnvironment();
    engine::GameObject* EnvironmentSpawnPointReturner();
};

}  // namespace game
