#pragma once

#include "game/ErrorOnce.h"
#include "game/world/ObjectPoolingMaster.h"

namespace game {

// The pool of checkpoint gates, filled only in time attack: the first gate stands 400 ahead of
// the origin, and each pass places the next a random distance ahead of the car, on the centre
// line, facing back toward it.
class CheckpointPoolSpawner : public ObjectPoolingMaster {
public:
    static inline CheckpointPoolSpawner* Instance = nullptr;

    void onCreate() override;
    void onStart() override;

    // Places the next gate.
    void CheckPointSpawner();

private:
    ErrorOnce missing_;
};

}  // namespace game
