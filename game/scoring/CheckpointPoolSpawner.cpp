/*
 * Fills the gate pool at start and puts out the first gate, but only when the level flags say time
 * attack. From then on each CheckPointSpawner call takes one more gate from the pool, so the flags
 * must be settled before onStart reads them.
 */
#include "game/scoring/CheckpointPoolSpawner.h"

#include "engine/core/Debug.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Random.h"
#include "game/scoring/GameLevelSettings.h"

namespace game {

namespace {
constexpr float kFirstGateZ = 400.0f;
// Gates face back toward the car.
glm::quat facingBack() { return engine::euler(0.0f, 180.0f, 0.0f); }
}  // namespace

void CheckpointPoolSpawner::onCreate() { bindInstance(Instance); }

void CheckpointPoolSpawner::onStart() {
    player = engine::GameObject::findWithTag("Player");
    const GameLevelSettings* settings = GameLevelSettings::Instance;
    if (!settings) {
        engine::Debug::logError("CheckpointPoolSpawner: no GameLevelSettings; no gates");
        return;
    }
    if (!settings->isTimeAttack) return;  // gates exist only in time attack
    PoolCreate();
    PoolTake(glm::vec3(0.0f, 0.0f, kFirstGateZ), facingBack());
}

void CheckpointPoolSpawner::CheckPointSpawner() {
    // The draw is added to the car's own z, not to the last gate's: a car at 1000 with a draw of
    // 500 gets its gate at 1500.
    spawnPosZAxis = engine::Random::range(spawnPosZAxisMin, spawnPosZAxisMax);
    objectSpawnRotation = facingBack();
    if (!player) return missing_("CheckpointPoolSpawner: no player car; the next gate is not placed");
    objectSpawnPosition = glm::vec3(0.0f, 0.0f, player->transform().position().z + static_cast<float>(spawnPosZAxis));
    PoolTake(objectSpawnPosition, objectSpawnRotation);
}

}  // namespace game
