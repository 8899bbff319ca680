/*
 * Keeps a chain of scenery pieces going by recycling a pool that is filled at creation. PoolCreate
 * picks the day or the night templates and makes one piece per slot; onStart then takes a first
 * piece through PoolTake. From there onFrame compares the car's distance with a stored marker, and
 * SpawnEnvironment lays the next slot at the last taken piece's SpawnPoint. The two marker
 * pointers carry the chain from call to call, so creation has to come before onStart reads them.
 */
#include "game/world/EnvironmentPoolSpawner.h"

#include <string>

#include "engine/core/Debug.h"
#include "game/scoring/GameLevelSettings.h"

namespace game {

namespace {
const glm::vec3 kFirstPiece(0.0f, 0.0f, -100.0f);
}

void EnvironmentPoolSpawner::onCreate() { PoolCreate(); }

void EnvironmentPoolSpawner::PoolCreate() {
    const GameLevelSettings* settings = GameLevelSettings::Instance;
    if (!settings) {
        engine::Debug::logError("EnvironmentPoolSpawner: no GameLevelSettings in the scene");
        return;
    }
    const std::vector<engine::Template>* templates = nullptr;
    // Day wins if both flags are set. With neither, the pool stays empty, and both PoolTake and
    // the marker lookup return early on an empty pool.
    if (settings->isDay)
        templates = &environmentDayPrefab;
    else if (settings->isNight)
        templates = &environmentNightPrefab;
    else
        return;  // neither: no scenery

    const size_t size = gameObjectPoolSize > 0 ? static_cast<size_t>(gameObjectPoolSize) : 0;
    gameObjectPool.assign(size, nullptr);
    for (size_t i = 0; i < size; ++i) {
        if (i >= templates->size() || !(*templates)[i].valid()) {
            engine::Debug::logError("EnvironmentPoolSpawner: no template for slot " + std::to_string(i));
            // Unlike the base class, a gap ends the filling: later slots stay null and
            // spawnPointGameObject is not set, so onStart copies a null marker and onFrame stays
            // idle.
            return;
        }
        const engine::Template& t = (*templates)[i];
        gameObjectPool[i] = &t.instantiate(t.position(), placementRotation(glm::quat(0, 0, 0, 0)));
        // Slot 0 starts the chain behind the start line.
        gameObjectPool[0]->transform().setPosition(kFirstPiece);
        gameObjectPool[0]->setActive(true);
    }
    spawnPointGameObject = EnvironmentSpawnPointReturner();
}

engine::GameObject* EnvironmentPoolSpawner::EnvironmentSpawnPointReturner() {
    if (gameObjectPool.empty()) return nullptr;
    engine::GameObject* piece = gameObjectPool[static_cast<size_t>(currentPoolIndex)];
    if (!piece) return nullptr;
    engine::GameObject* marker = piece->findChild("SpawnPoint");
    if (!marker) engine::Debug::logError("EnvironmentPoolSpawner: '" + piece->name() + "' has no SpawnPoint");
    return marker;
}

void EnvironmentPoolSpawner::onStart() {
    objectSpawnRotation = glm::quat(0.0f, 0.0f, 0.0f, 0.0f);
    player = engine::GameObject::findWithTag("Player");
    lastEnvironmentCollectionPosition = spawnPointGameObject;
    PoolTake(kFirstPiece, objectSpawnRotation);
}

void EnvironmentPoolSpawner::PoolTake(glm::vec3 position, glm::quat rotation) {
    if (gameObjectPool.empty()) return;
    advancePoolIndex();
    engine::GameObject* piece = gameObjectPool[static_cast<size_t>(currentPoolIndex)];
    if (!piece) return;
    // No in-use test: the piece taken is the one laid a whole cycle ago, far behind the car.
    spawnPointGameObject = EnvironmentSpawnPointReturner();
    // The marker belongs to the piece, so its pointer can be stored before the move;
    // SpawnEnvironment reads its position only on a later call.
    piece->transform().setPosition(position);
    piece->transform().setRotation(placementRotation(rotation));
    piece->setActive(true);
}

void EnvironmentPoolSpawner::SpawnEnvironment() {
    // This marker is where the new piece will start, not where it ends, so the next spawn waits
    // until the car is within distancePlayerSpawnPoint of that start. If the last piece taken had
    // no SpawnPoint, the null stored here also stops onFrame.
    lastEnvironmentCollectionPosition = spawnPointGameObject;
    if (!lastEnvironmentCollectionPosition) return;
    const glm::vec3 marker = lastEnvironmentCollectionPosition->transform().position();
    const glm::vec3 p(marker.x, 0.0f, marker.z);  // every piece stands on the ground plane
    objectSpawnPosition = p;
    PoolTake(p, objectSpawnRotation);
}

void EnvironmentPoolSpawner::onFrame() {
    if (!player || !lastEnvironmentCollectionPosition) return;
    if (glm::distance(player->transform().position(), lastEnvironmentCollectionPosition->transform().position()) <
        distancePlayerSpawnPoint)
        SpawnEnvironment();
}

}  // namespace game
