#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "game/ErrorOnce.h"
#include "game/world/ObjectPoolingMaster.h"

namespace game {

// Puts traffic on the road: the traffic pool, made once at start, and waves of two or three cars
// on a timer while the player holds the gas, each placed in a random integer lane a fixed
// distance ahead of the player car. On a two-way road the lanes left of the centre carry oncoming
// cars. In the main menu it fills the backdrop with one or two cars a wave at fixed depths.
class TrafficCarPoolSpawner : public ObjectPoolingMaster {
public:
    bool isMainMenu = false;

    void onCreate() override;
    void onStart() override;
    void onFrame() override;

    void TrafficSpawnPos();

    // Scene set-up: the depth of oncoming menu traffic (only z is read).
    void setOncomingSpawnPos(const glm::vec3& p) { oncomingSpawnPos = p; }
    const glm::vec3& oncomingSpawnPosition() const { return oncomingSpawnPos; }

    // Cars switched on by a spawn attempt since the scene started (for the run report).
    uint64_t spawned() const { return spawned_; }
    // Cars of the pool that are on the road now.
    int activeCount() const;

private:
    glm::vec3 oncomingSpawnPos{0.0f};

    uint64_t spawned_ = 0;
    bool stopped_ = false;
    ErrorOnce missing_;
};

}  // namespace game
