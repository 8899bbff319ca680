/*
 * Drains the player car's fuel frame by frame and raises an event when it runs out. The start hook
 * fills the tank and looks up the car's physics, whose pedal input sets the drain rate; without it
 * the script turns itself off, which is why the frame step uses that pointer unchecked. The game
 * manager's flags decide whether fuel drains and whether the run can still end.
 */
#include "game/condition/PlayerCarFuelSystem.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "game/flow/GameManager.h"
#include "game/vehicle/PlayerCarPhysics.h"

namespace game {

namespace {
// A can never fills past this, whatever the tank's size.
constexpr float kPickUpCap = 100.0f;
}  // namespace

void PlayerCarFuelSystem::onCreate() {
    bindInstance(Instance);
    if (engine::SceneManager::activeScene().name() == "MainMenuScene") setEnabled(false);
}

void PlayerCarFuelSystem::onStart() {
    player = engine::GameObject::findWithTag("Player");
    fuel = fuelMax;
    playerPhysics_ = player ? player->getComponent<PlayerCarPhysics>() : nullptr;
    if (!playerPhysics_) {
        engine::Debug::logError("PlayerCarFuelSystem: no player car with PlayerCarPhysics; the tank stays full");
        setEnabled(false);
    }
}

float PlayerCarFuelSystem::drainPerSecond(float moveInput) {
    if (moveInput > 0.0f) return 2.0f;
    if (moveInput < 0.0f) return 0.5f;
    return 1.0f;
}

void PlayerCarFuelSystem::onFrame() {
    GameManager* run = GameManager::Instance;
    if (!run) return missing_("PlayerCarFuelSystem: no GameManager; the tank neither drains nor ends the run");
    // With the gas held, a frame of 0.02 s takes 2 * 0.02 = 0.04 units.
    if (run->gameIsResumed) fuel -= drainPerSecond(playerPhysics_->moveInput) * engine::Time::deltaTime();
    // Marking the run over first makes this the only empty-tank end of the run.
    if (fuel <= 0.0f && !run->gameHasEnded) {
        run->gameHasEnded = true;
        fuel = 0.0f;
        OnNoFuelLeft.raise(this);
    }
}

// With a pick-up of 60, a tank at 30 goes to 90, and one at 70 stops at 100 instead of 130.
void PlayerCarFuelSystem::AddFuel() { fuel = std::min(fuel + fuelPickUp, kPickUpCap); }

float PlayerCarFuelSystem::GetFuelAmountNormalized() const { return engine::ratioOrZero(fuel, fuelMax); }

}  // namespace game
