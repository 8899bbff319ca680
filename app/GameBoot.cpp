/*
 * Brings an engine to the start of a run: prepare applies the common options and registers the
 * scenes, sceneToRun then checks the name against them, and startRun loads the menu and the chosen
 * scene. The methods are static and keep no state here; they work through the engine passed in and
 * through process-wide settings and SaveManager::Instance. Bad user input surfaces as UsageError,
 * a failed save as runtime_error.
 */
#include "app/GameBoot.h"

#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "app/UsageError.h"
#include "content/data/DataFile.h"
#include "content/scenes/Autopilot.h"
#include "content/scenes/SceneRegistry.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputScriptError.h"
#include "engine/input/InputScriptPlayer.h"
#include "engine/services/OfflineAdsService.h"
#include "engine/services/Reachability.h"
#include "game/GameExecutionOrder.h"
#include "game/persistence/SaveManager.h"

namespace app {

void GameBoot::prepare(engine::Engine& engine, const CommonOptions& common) {
    if (!common.dataDir.empty()) {
        std::error_code ec;
        // A path that does not exist yet is accepted; only an existing non-folder is refused.
        if (std::filesystem::exists(common.dataDir, ec) && !std::filesystem::is_directory(common.dataDir, ec))
            throw UsageError("--data-dir must be a folder, not the file '" + common.dataDir + "'");
        engine::Application::setDataDirOverride(common.dataDir);
    }
    if (!common.network.empty() && common.network != "wifi" && common.network != "carrier" && common.network != "none")
        throw UsageError("--network must be wifi, carrier or none, not '" + common.network + "'");
    // The override is process-wide, so it is cleared when no network is given, or one from an
    // earlier call would linger.
    if (auto network = engine::Reachability::parse(common.network)) engine::Reachability::setOverride(*network);
    else engine::Reachability::clearOverride();
    // The offline ad advertises the game itself.
    if (auto* offline = dynamic_cast<engine::OfflineAdsService*>(&engine::AdsService::current())) offline->title = "OVERTAKE";
    // A damaged data file stops every command here, before any window or scene.
    content::DataFile::checkAll();
    game::GameExecutionOrder::install();
    content::SceneRegistry::registerAll(engine.scenes());
}

void GameBoot::startRun(engine::Engine& engine, const RunOptions& run, const std::string& scene) {
    // Scene 0 is the menu. It has to load before the save data is touched, as it creates the
    // SaveManager that Instance points to.
    engine.scenes().loadNow(0);
    if (auto* save = game::SaveManager::Instance) {
        // Set directly, unlike the choices below: the mode is not a persisted field, so no saved
        // value needs protecting.
        if (!run.mode.empty()) save->currentGameModeIndex = run.mode == "time-attack" ? 1 : 0;
        using game::SaveManager;
        if (!run.road.empty())
            save->chooseForThisRun(&SaveManager::currentConditionIndex, run.road == "two-way" ? 1 : 0);
        if (!run.daytime.empty())
            save->chooseForThisRun(&SaveManager::currentDayTimeIndex, run.daytime == "night" ? 1 : 0);
        if (!run.weather.empty())
            save->chooseForThisRun(&SaveManager::currentWeatherIndex, run.weather == "rainy" ? 1 : 0);
        // car is an optional, so car 0 is a real choice and differs from none given.
        if (run.car) save->chooseForThisRun(&SaveManager::currentCarIndex, *run.car);
    }
    // The menu is already loaded and is not loaded a second time when it is itself the scene to
    // run.
    if (scene != engine.scenes().sceneName(0)) engine.scenes().loadNow(scene);
    if (!run.autopilot) return;
    // The hook is installed after this scene has loaded and so misses it; hence the direct call.
    content::Autopilot::addTo(engine::SceneManager::activeScene());
    // A restart, or a run reached through the menus, is a new scene: it is driven too.
    engine.scenes().setLoadedHook([menu = engine.scenes().sceneName(0)](engine::Scene& s) {
        if (s.name() != menu) content::Autopilot::addTo(s);
    });
}

// Passes silently when no SaveManager exists, since then there is no save to report on.
void GameBoot::checkSaved() {
    const game::SaveManager* save = game::SaveManager::Instance;
    if (save && !save->lastSaveSucceeded()) throw std::runtime_error("the save file could not be written");
}

const char* GameBoot::defaultScene() { return content::SceneRegistry::defaultDrivingScene(); }
const char* GameBoot::titleScene() { return content::SceneRegistry::mainMenuScene(); }

std::string GameBoot::sceneToRun(engine::Engine& engine, const RunOptions& run, const std::string& fallback) {
    const std::string scene = run.scene.empty() ? fallback : run.scene;
    // Works only after prepare, which registers the scenes; the fallback is checked like a named
    // scene.
    if (!engine.scenes().hasScene(scene)) throw UsageError("no scene named '" + scene + "'");
    return scene;
}

std::optional<engine::InputScript> GameBoot::readScript(const RunOptions& run) {
    if (run.script.empty()) return std::nullopt;
    try {
        return engine::InputScript::load(run.script);
    } catch (const engine::InputScriptError& e) {
        // Rethrown so that a bad script is reported like any other bad argument, with the loader's
        // own text.
        throw UsageError(e.what());
    }
}

std::unique_ptr<engine::InputScriptPlayer> GameBoot::playScript(engine::Engine& engine,
                                                                std::optional<engine::InputScript> script) {
    if (!script) return nullptr;
    // The script is moved into the player, which leaves the caller's copy used up.
    return std::make_unique<engine::InputScriptPlayer>(engine, std::move(*script));
}

std::unique_ptr<engine::InputScriptPlayer> GameBoot::loadScript(engine::Engine& engine, const RunOptions& run) {
    return playScript(engine, readScript(run));
}

}  // namespace app
