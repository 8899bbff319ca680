#pragma once

#include "engine/core/Routine.h"
#include "engine/core/Script.h"
#include "game/ErrorOnce.h"

namespace game {

class ShakeableTransform;

// A blast that goes off a while after its object starts: it plays the particle effect on its
// object and shakes the target, the harder the nearer the target is.
class Explosion : public engine::Script {
public:
    void onStart() override;

    // Scene set-up.
    void setTarget(ShakeableTransform* t) { target = t; }
    void setDelay(float seconds) { delay = seconds; }
    void setMaximumStress(float stress) { maximumStress = stress; }
    void setRange(float r) { range = r; }

    // The stress for a target at `distance`: maximumStress at the blast, falling to 0 at range.
    // A range of 0 or less reaches everything at full stress.
    static float StressAt(float distance, float range, float maximumStress);

private:
    engine::Routine Blast();

    ShakeableTransform* target = nullptr;
    float delay = 1.0f;
    float maximumStress = 0.6f;
    float range = 45.0f;
    ErrorOnce missing_;
};

}  // namespace game
