#pragma once

#include "engine/core/Script.h"
#include "engine/core/SenderEvent.h"
#include "game/ErrorOnce.h"

namespace game {

// A checkpoint gate across the road. The player car leaving its trigger counts once per
// activation: the next gate is placed, the clock gains time, the pass is announced, and the gate
// switches itself off (back to its pool).
class CheckpointManager : public engine::Script {
public:
    engine::SenderEvent OnCheckpointPassed;
    bool isPassed = false;

    void onEnable() override;
    void onTriggerExit(engine::Collider& other) override;

private:
    ErrorOnce missing_;
};

}  // namespace game
