#include "game/GameExecutionOrder.h"

#include "engine/core/ExecutionOrder.h"
#include "game/camera/CameraCustomController.h"
#include "game/effects/RainWeather.h"
#include "game/frontend/SelectedCarPlay.h"
#include "game/hud/InGamePlayerStatusUI.h"
#include "game/online/AdsManager.h"
#include "game/online/DebugServiceTests.h"
#include "game/persistence/SaveManager.h"
#include "game/scoring/CheckpointPoolSpawner.h"
#include "game/scoring/GameLevelSettings.h"
#include "game/scoring/GameModeManager.h"
#include "game/scoring/RoadBonusScoreCalc.h"
#include "game/scoring/TimeAttackManager.h"
#include "game/vehicle/PlayerCarPhysics.h"
#include "game/world/EnvironmentPoolSpawner.h"

namespace game {

// Lower runs first; classes not listed run at 0, in creation order. An order holds for every
// hook of the class, creation and start alike.
//
// Bands: -400 the save data (loaded before anything reads it), -390 the choice of player car,
// -350 the checkpoint pool, -300 the time-attack clock (the run configuration switches it when
// created), -290 and -280 the display and the score, -200 the run configuration (everything else reads its flags), -100 what
// reads those flags when it is created, 0 the cars and everything else, 100 the camera, 150 the
// weather.
void GameExecutionOrder::install() {
    using engine::ExecutionOrder;

    // The save data is loaded when its manager is created; everything else reads it.
    ExecutionOrder::set<SaveManager>(-400);

    // The chosen player car is switched on and the others off before any car is created, so
    // the cars left standing never wake.
    ExecutionOrder::set<SelectedCarPlay>(-390);

    // The checkpoint gates are made when their pool starts; the display and the score look for
    // every gate, parked ones included, when they start, so the pool starts before both.
    ExecutionOrder::set<CheckpointPoolSpawner>(-350);

    // The clock must be there when the run configuration switches it on or off at creation, and
    // must have set its 20 s when the display starts and shows the time.
    ExecutionOrder::set<TimeAttackManager>(-300);

    // The display sets its speed multiplier when it starts; the score builds its speed barriers
    // from that multiplier when it starts, and the damage and the camera read the display speed,
    // so the display starts before all of them.
    ExecutionOrder::set<InGamePlayerStatusUI>(-290);
    ExecutionOrder::set<RoadBonusScoreCalc>(-280);

    // The stored choices become scene flags before anything else looks at them.
    ExecutionOrder::set<GameModeManager>(-200);
    ExecutionOrder::set<GameLevelSettings>(-200);

    // Builds day or night scenery from those flags.
    ExecutionOrder::set<EnvironmentPoolSpawner>(-100);

    // The run asks the connectivity check when it starts; the ads and their display must be
    // listening by then for the ads to initialise in this run.
    ExecutionOrder::set<AdsManager>(-50);
    ExecutionOrder::set<DebugServiceTests>(-50);

    // The camera steps after the car in every physics step. Both read the pose the last world
    // step left, so this only pins one repeatable order.
    ExecutionOrder::set<PlayerCarPhysics>(0);
    ExecutionOrder::set<CameraCustom>(100);

    // Rain dims the day or night look once the scene has applied it, and its drops follow the
    // camera once it has moved.
    ExecutionOrder::set<RainWeather>(150);
}

}  // namespace game
