#include "game/scoring/TimeAttackManager.h"

#include <glm/glm.hpp>

#include "engine/core/MathUtil.h"
#include "engine/core/Time.h"
#include "game/flow/GameManager.h"
#include "game/scoring/CheckpointPoolSpawner.h"

namespace game {

namespace {
constexpr float kStartTime = 20.0f;
}  // namespace

void TimeAttackManager::onCreate() { bindInstance(Instance); }

void TimeAttackManager::onStart() {
    player_ = engine::GameObject::findWithTag("Player");
    timer = kStartTime;
}

void TimeAttackManager::onFrame() {
    GameManager* run = GameManager::Instance;
    if (!run) return missing_("TimeAttackManager: no GameManager; the clock stands still");
    if (run->gameIsResumed) timer -= engine::Time::deltaTime();
    // Marking the run over first makes this the only time-out of the run.
    if (timer <= 0.0f && !run->gameHasEnded) {
        run->gameHasEnded = true;
        timer = 0.0f;
        OnNoTimeLeft.raise(this);
    }
}

// Exactly 400 or 600 falls between the bands and adds nothing.
float TimeAttackManager::bonusFor(float distance) {
    if (distance < 400.0f) return 8.0f;
    if (distance > 400.0f && distance < 600.0f) return 10.0f;
    if (distance > 600.0f) return 12.0f;
    return 0.0f;
}

void TimeAttackManager::AddTime() {
    // The newest gate is the one the spawner placed last.
    const CheckpointPoolSpawner* spawner = CheckpointPoolSpawner::Instance;
    const engine::GameObject* gate = nullptr;
    if (spawner && !spawner->gameObjectPool.empty())
        gate = spawner->gameObjectPool[static_cast<size_t>(spawner->currentPoolIndex)];
    if (gate && !gate->destroyed() && player_)
        checkpointDistance_ = glm::distance(player_->transform().position(), gate->transform().position());
    timer += bonusFor(checkpointDistance_);
}

float TimeAttackManager::TimerReturn() const { return engine::roundHalfEven(timer); }

}  // namespace game
