/*
 * Turns the player car's exit from a gate's trigger into one counted pass, handing the work to the
 * spawner, the clock and the listeners in that order.
 */
#include "game/scoring/CheckpointManager.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/scoring/CheckpointPoolSpawner.h"
#include "game/scoring/TimeAttackManager.h"

namespace game {

void CheckpointManager::onEnable() { isPassed = false; }

void CheckpointManager::onTriggerExit(engine::Collider& other) {
    if (!other.gameObject().compareTag("Player") || isPassed) return;
    // Set before the calls below, so a further exit during them is ignored.
    isPassed = true;
    // The next gate first: the clock measures its bonus to the gate just placed.
    if (CheckpointPoolSpawner* spawner = CheckpointPoolSpawner::Instance) spawner->CheckPointSpawner();
    else missing_("CheckpointManager: no CheckpointPoolSpawner; no next gate");
    if (TimeAttackManager* clock = TimeAttackManager::Instance) clock->AddTime();
    else missing_("CheckpointManager: no TimeAttackManager; the pass adds no time");
    OnCheckpointPassed.raise(this);
    // Comes last, so listeners are told while the gate is still active.
    gameObject().setActive(false);
}

}  // namespace game
