#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Script.h"
#include "engine/core/SenderEvent.h"
#include "game/ErrorOnce.h"

namespace game {

// The time-attack clock: 20 s at the start, run down while the run is live, topped up by each
// checkpoint gate (8, 10 or 12 s by how far away the next gate stands); at 0 the run ends once.
// The run settings switch it off in every mode but time attack.
class TimeAttackManager : public engine::Script {
public:
    static inline TimeAttackManager* Instance = nullptr;

    float timer = 0.0f;  // seconds left; 20 from the start hook on
    engine::SenderEvent OnNoTimeLeft;

    engine::GameObject* player() const { return player_; }
    // Distance from the car to the newest gate, measured at the last pass.
    float checkpointDistance() const { return checkpointDistance_; }

    void onCreate() override;
    void onStart() override;
    void onFrame() override;

    void AddTime();
    // timer rounded to whole seconds, halves to even.
    float TimerReturn() const;

    // Seconds a gate pass adds when the next gate stands this far away.
    static float bonusFor(float distance);

private:
    engine::GameObject* player_ = nullptr;
    float checkpointDistance_ = 0.0f;
    ErrorOnce missing_;
};

}  // namespace game
