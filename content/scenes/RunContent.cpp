/*
 * Creates the objects that run a drive and wires them to the canvas, the crash menu and the cars,
 * which the caller must have built already. The run manager comes first, because the continue
 * button's listener calls it. The display and each car's collision script are then pointed at the
 * same crash menu, so both work on one menu. Numbers for the countdown, the pools and their spawn
 * ranges are copied from the tuning once, here.
 */
#include "content/scenes/RunContent.h"

#include <algorithm>
#include <vector>

#include "content/models/CheckpointGateTemplate.h"
#include "content/models/FuelCanTemplate.h"
#include "content/models/FuelPointerArrow.h"
#include "content/scenes/RunEndRecorder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "game/condition/FuelPickUpPoolSpawner.h"
#include "game/condition/PlayerCollision.h"
#include "game/flow/GameManager.h"
#include "game/hud/CrashMenuUI.h"
#include "game/hud/InGamePlayerStatusUI.h"
#include "game/online/AdsManager.h"
#include "game/scoring/CheckpointPoolSpawner.h"
#include "game/scoring/RoadBonusScoreCalc.h"
#include "game/scoring/TimeAttackManager.h"

namespace content {

namespace {
// The ads service's registration of this game and of its rewarded unit.
constexpr const char* kAdsGameId = "overtake-desktop";
// Given for both mobile platforms below, as the game id is, so the same ids hold whichever
// platform's field is read.
constexpr const char* kRewardedAdUnit = "Rewarded_Continue";

// A pool's slots, each a copy of the same template (whose meshes all copies share).
std::vector<engine::Template> slots(const engine::Template& t, int count) {
    // A negative count is raised to 0 before the cast, which would otherwise turn -1 into an
    // enormous size; the pool is then empty.
    return std::vector<engine::Template>(static_cast<size_t>(std::max(count, 0)), t);
}
}  // namespace

void RunContent::build(engine::Scene& scene, const Tuning& tuning, const InRunCanvas::Built& canvas,
                       game::CrashMenuUI& crashMenu, const std::vector<engine::GameObject*>& cars) {
    auto& manager = scene.createObject("GameManager").addComponent<game::GameManager>();
    manager.gameCountdownAmount = tuning.run.countdown;
    manager.countdownTextUI = canvas.countdown;
    // The scene's wiring of the crash menu's continue to the run.
    manager.continueADSButton = crashMenu.continueADSButton;
    // The button is optional: without one the manager keeps a null continueADSButton and no
    // listener is added.
    if (engine::Button* button = crashMenu.continueADSButton)
        button->onClick.addPersistentListener([&manager] { manager.ContinueADSButton(); }, &manager);

    auto& ads = scene.createObject("AdsManager").addComponent<game::AdsManager>();
    ads.androidGameID = kAdsGameId;
    ads.iOSGameID = kAdsGameId;
    ads.androidADUnitID = kRewardedAdUnit;
    ads.iOSAdUnitID = kRewardedAdUnit;

    auto& display = scene.createObject("InGamePlayerStatusUI").addComponent<game::InGamePlayerStatusUI>();
    display.uiLerpSpeed = tuning.run.uiLerpSpeed;
    display.crashMenuUI = &crashMenu;
    scene.createObject("RoadBonusScoreCalc").addComponent<game::RoadBonusScoreCalc>();
    // Off as shipped: only the run configuration of a time-attack run switches the clock on.
    scene.createObject("TimeAttackManager").addComponent<game::TimeAttackManager>().setEnabled(false);

    // Null entries and cars without a PlayerCollision are passed over, so the list may hold
    // either. The rest all get the same menu, HUD and touch controls, whichever car is driven.
    for (engine::GameObject* car : cars) {
        auto* collision = car ? car->getComponent<game::PlayerCollision>() : nullptr;
        if (!collision) continue;
        collision->crashMenu = &crashMenu;
        collision->InGameResultUI = canvas.hud;
        collision->touchControlsUI = canvas.touchControls;
    }

    auto& gates = scene.createObject("CheckpointPoolSpawner").addComponent<game::CheckpointPoolSpawner>();
    gates.gameObjectPoolSize = tuning.gates.poolSize;
    // The pool size and the number of slots come from the same tuning value and must stay equal;
    // change one and the other has to follow. The fuel cans below keep the same rule.
    gates.gameObjectPrefab = slots(CheckpointGateTemplate::make(), tuning.gates.poolSize);
    gates.spawnPosZAxisMin = tuning.gates.distanceMin;
    gates.spawnPosZAxisMax = tuning.gates.distanceMax;

    auto& cans = scene.createObject("FuelPickUpPoolSpawner").addComponent<game::FuelPickUpPoolSpawner>();
    cans.gameObjectPoolSize = tuning.fuelCans.poolSize;
    cans.gameObjectPrefab = slots(FuelCanTemplate::make(tuning.fuelCans), tuning.fuelCans.poolSize);
    cans.spawnPosXAxisMin = tuning.fuelCans.laneMin;
    cans.spawnPosXAxisMax = tuning.fuelCans.laneMax;
    cans.spawnPosZAxisMin = tuning.fuelCans.distanceMin;
    cans.spawnPosZAxisMax = tuning.fuelCans.distanceMax;
    cans.timerMax = tuning.fuelCans.timerMax;

    FuelPointerArrow::build(scene, tuning.fuelPointer);
    scene.createObject("RunEndRecorder").addComponent<RunEndRecorder>();
}

}  // namespace content
