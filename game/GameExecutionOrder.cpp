#include "game/GameExecutionOrder.h"

#include "engine/core/ExecutionOrder.h"
#include "game/camera/CameraCustomController.h"
#include "game/persistence/SaveManager.h"
#include "game/scoring/GameLevelSettings.h"
#include "game/scoring/GameModeManager.h"
#include "game/vehicle/PlayerCarPhysics.h"
#include "game/world/EnvironmentPoolSpawner.h"

namespace game {

// Lower runs first; classes not listed run at 0, in creation order.
//
// Bands: -400 the save data (loaded before anything reads it), -300 the time-attack clock (the run configuration switches it when created), -200 the
// run configuration (everything else reads its flags), -100 what reads those flags when it is
// created, 0 the cars and everything else, 100 the camera.
void GameExecutionOrder::install() {
    using engine::ExecutionOrder;

    // The save data is loaded when its manager is created; everything else reads it.
    ExecutionOrder::set<SaveManager>(-400);

    // The stored choices become scene flags before anything else looks at them.
    ExecutionOrder::set<GameModeManager>(-200);
    ExecutionOrder::set<GameLevelSettings>(-200);

    // Builds day or night scenery from those flags.
    ExecutionOrder::set<EnvironmentPoolSpawner>(-100);

    // The camera steps after the car in every physics step. Both read the pose the last world
    // step left, so this only pins one repeatable order.
    ExecutionOrder::set<PlayerCarPhysics>(0);
    ExecutionOrder::set<CameraCustom>(100);
}

}  // namespace game
