#pragma once

#include <vector>

#include "engine/core/Script.h"

namespace engine {
class GameObject;
}

namespace game {

class ObjectPoolingMaster;

// The sound of a traffic car going by close to the player's car: when a car of the traffic pool
// near the car's lane draws level with it (ahead to behind or back), a pass on that side, louder
// and higher the faster the two close on each other.
class PassingTrafficSound : public engine::Script {
public:
    static constexpr float kNearSide = 6.0f;   // across the road, either side of the car
    static constexpr float kNearAlong = 20.0f; // along it: farther is a car placed or parked

    void onStart() override;
    void onFrame() override;

    struct Pass {
        float gain, pitch, pan;
    };
    // A car at `side` (its x less the car's) closing at `closing` units a second.
    static Pass passOf(float side, float closing);

private:
    engine::GameObject* player_ = nullptr;
    const ObjectPoolingMaster* traffic_ = nullptr;
    std::vector<float> along_;  // per pool slot, the car's z less the player's last frame
    std::vector<char> seen_;    // per pool slot, whether along_ holds last frame's value
};

}  // namespace game
