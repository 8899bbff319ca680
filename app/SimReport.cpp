/*
 * Builds the JSON report of a run by reading the live engine, the active scene and the game's
 * single instances. It only reads, so it can be called once the frames are done without changing
 * their outcome. Each group of keys is guarded by a test for its owner, which is why a menu scene
 * and a driving scene give different sets of keys. Most fractional game values are rounded so that
 * reports can be compared, and the front end's panels are added last.
 */
#include "app/SimReport.h"

#include <cmath>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "content/scenes/FuelPickupCounter.h"
#include "content/scenes/RunEndRecorder.h"
#include "content/scenes/TrafficContactCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Rigidbody.h"
#include "game/condition/PlayerCarFuelSystem.h"
#include "game/condition/PlayerCollision.h"
#include "game/effects/RainWeather.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/flow/GameManager.h"
#include "game/frontend/CarDisplay.h"
#include "game/frontend/HowToMenuDisplay.h"
#include "game/frontend/MainMenu.h"
#include "game/frontend/MapDisplay.h"
#include "game/hud/Balance.h"
#include "game/hud/CrashMenuUI.h"
#include "game/flow/PauseMenu.h"
#include "game/flow/UIScreenFading.h"
#include "game/frontend/SelectedCarPlay.h"
#include "game/online/AdsManager.h"
#include "game/online/InternetReachabilityTest.h"
#include "game/persistence/SaveManager.h"
#include "engine/services/OfflineAdsService.h"
#include "game/scoring/RoadBonusScoreCalc.h"
#include "game/scoring/TimeAttackManager.h"
#include "game/traffic/TrafficCarPoolSpawner.h"
#include "game/world/RoadSpawner.h"

namespace app {

namespace {

// Four decimals: enough to compare runs, short enough to read.
double num(double x) { return std::round(x * 1e4) / 1e4; }

// Each component is rounded on its own: (1.00004, 2, 3) comes out as [1.0, 2.0, 3.0].
nlohmann::ordered_json vec(const glm::vec3& v) { return nlohmann::ordered_json::array({num(v.x), num(v.y), num(v.z)}); }

// Returns the first component of type T in the order the scene visits its objects, or null if
// there is none. The walk can't be stopped early, so the test on found keeps a later match from
// replacing the first.
template <class T>
T* findInScene() {
    T* found = nullptr;
    engine::SceneManager::activeScene().forEachObject([&](engine::GameObject& g) {
        if (!found) found = g.getComponent<T>();
    });
    return found;
}

// The same walk by exact, case-sensitive name. With duplicate names the first object visited wins,
// whether or not it is active, so callers test activeInHierarchy() themselves.
engine::GameObject* findAnywhere(std::string_view name) {
    engine::GameObject* found = nullptr;
    engine::SceneManager::activeScene().forEachObject([&](engine::GameObject& g) {
        if (!found && g.name() == name) found = &g;
    });
    return found;
}

// A text that was never assigned reads as an empty string, so its key stays in the report.
std::string textOf(const engine::Text* t) { return t ? t->text() : std::string(); }

// The showroom, the map screen and the help pages, as their controllers hold them.
void screens(nlohmann::ordered_json& j) {
    // A hidden screen still gets its full entry, with "shown" false; the key is missing only when
    // the scene has no such controller.
    if (const game::CarDisplay* car = findInScene<game::CarDisplay>()) {
        j["showroom"] = {{"shown", car->gameObject().activeInHierarchy()},
                         {"index", car->shownCarIndex()},
                         {"name", textOf(car->carName)},
                         {"priceText", textOf(car->carPrice)},
                         {"buyShown", car->buyShown()},
                         {"nextShown", car->nextShown()}};
    }
    if (const game::MapDisplay* map = findInScene<game::MapDisplay>()) {
        // The order of selectorTexts() is relied on here: mode, condition, day time, weather. A
        // change to that order would put values under the wrong keys without any error.
        const auto texts = map->selectorTexts();
        j["mapScreen"] = {{"shown", map->gameObject().activeInHierarchy()},
                          {"map", map->currentMapIndex},
                          {"mode", texts[0]},
                          {"condition", texts[1]},
                          {"dayTime", texts[2]},
                          {"weather", texts[3]},
                          {"playShown", map->playShown()}};
    }
    if (const game::HowToMenuDisplay* help = findInScene<game::HowToMenuDisplay>()) {
        j["howTo"] = {{"shown", help->gameObject().activeInHierarchy()},
                      {"index", help->currentTipIndex},
                      {"title", help->shownTitle()}};
    }
}

// Without a MainMenu instance nothing is added, not even the showroom, map or help entries,
// because screens() is reached only from the end of this function.
void frontEnd(nlohmann::ordered_json& j) {
    const game::MainMenu* menu = game::MainMenu::Instance;
    if (!menu) return;
    nlohmann::ordered_json m;
    nlohmann::ordered_json active = nlohmann::ordered_json::array();
    // Pairs the name written to the report with the panel it stands for. A panel pointer may be
    // null; the loop below skips it like an inactive one.
    const std::pair<const char*, engine::GameObject*> panels[] = {
        {"titleScreen", menu->titleScreen}, {"mainMenu", menu->mainMenu},
        {"carSelectionMenu", menu->carSelectionMenu}, {"optionsMenu", menu->optionsMenu},
        {"howToMenu", menu->howToMenu},
    };
    for (const auto& [name, obj] : panels)
        if (obj && obj->activeInHierarchy()) active.push_back(name);
    // The map screen is not among the menu's fields used above, so it is found by its object name.
    // That name must match the scene's, or the panel is never listed as active.
    if (engine::GameObject* map = findAnywhere("MapDisplayMenu"); map && map->activeInHierarchy())
        active.push_back("mapDisplayMenu");
    m["activePanels"] = active;
    // Null counts as not shown, so the key is always a plain true or false.
    m["titleButtonShown"] = menu->gameTitleButton && menu->gameTitleButton->gameObject().activeInHierarchy();
    m["highScoreText"] = menu->highScoreText ? menu->highScoreText->text() : "";
    if (const game::Balance* balance = game::Balance::Instance) {
        m["balanceShown"] = balance->gameObject().activeInHierarchy();
        m["balanceText"] = balance->balanceTxt ? balance->balanceTxt->text() : "";
    }
    j["mainMenu"] = m;
    screens(j);
}

}  // namespace

// Keys appear in the order they are added, since ordered_json keeps insertion order; moving a
// block moves its keys in the output. An Engine must be current and a scene active when this is
// called.
nlohmann::ordered_json SimReport::collect(const Run& run) {
    engine::Engine& e = engine::Engine::current();
    nlohmann::ordered_json j;
    j["scene"] = run.scene;
    j["seed"] = run.seed;
    j["frames"] = e.frameCount();
    j["physicsSteps"] = e.physicsSteps();
    // Six decimals here, not four, so that single frames stay distinct: 1/60 s is kept as 0.016667
    // where num() would give 0.0167.
    j["simulatedSeconds"] = std::round(e.gameTime() * 1e6) / 1e6;
    // Real time, left unrounded. It varies from run to run even with the same seed, so a
    // comparison of two reports has to ignore this key.
    j["wallSeconds"] = run.wallSeconds;
    j["activeScene"] = engine::SceneManager::activeScene().name();
    j["timeScale"] = num(e.timeScale());
    // The menu hides itself, so it is looked for among inactive objects too.
    if (const auto* pause = findInScene<game::PauseMenu>()) j["paused"] = pause->isPaused;
    if (const game::UIScreenFading* fader = game::UIScreenFading::Instance) j["fadeAlpha"] = num(fader->alpha);

    if (const game::GameManager* manager = game::GameManager::Instance) {
        j["gameHasEnded"] = manager->gameHasEnded;
        j["gameIsResumed"] = manager->gameIsResumed;
        if (const auto* recorder = findInScene<content::RunEndRecorder>()) {
            // Three cases stay apart: no recorder leaves the key out, a recorder with no reason
            // yet gives null, and otherwise the reason is a string. The null pointer is tested
            // first because it can't be turned into a JSON string.
            const char* reason = recorder->endReason();
            j["endReason"] = reason ? nlohmann::ordered_json(reason) : nlohmann::ordered_json(nullptr);
        }
    }
    if (const auto* cars = findInScene<game::SelectedCarPlay>()) j["car"] = cars->chosenIndex();
    if (engine::GameObject* car = engine::GameObject::findWithTag("Player")) {
        nlohmann::ordered_json p;
        p["position"] = vec(car->transform().position());
        p["up"] = vec(car->transform().up());
        // A player without a Rigidbody still reports its position and up vector, but no speeds.
        if (auto* rb = car->getComponent<engine::Rigidbody>()) {
            const double speed = glm::length(rb->velocity());
            p["speed"] = std::round(speed * 1e4) / 1e4;
            // Scaled from the unrounded speed, so it need not be exactly three times the key
            // above: 10.00004 gives a speed of 10.0 and a currentSpeed of 30.0001.
            p["currentSpeed"] = std::round(speed * 3.0 * 1e4) / 1e4;  // the display speed
        }
        j["player"] = p;
    }
    if (const game::PlayerCollision* collision = game::PlayerCollision::Instance) {
        j["healthAmount"] = collision->healthAmount;
        j["nearMissCounter"] = collision->nearMissCounter();
    }
    if (const game::PlayerCarFuelSystem* tank = game::PlayerCarFuelSystem::Instance) j["fuel"] = num(tank->fuel);
    // The total is static and could be read without any counter object. The search only decides
    // whether this scene counts pickups, so that a scene without a counter leaves the key out.
    if (findInScene<content::FuelPickupCounter>()) j["fuelPickups"] = content::FuelPickupCounter::total();
    if (const game::TimeAttackManager* clock = game::TimeAttackManager::Instance) j["timer"] = num(clock->timer);
    if (const game::RoadBonusScoreCalc* score = game::RoadBonusScoreCalc::Instance) {
        nlohmann::ordered_json s;
        s["travelDistance"] = num(score->travelDistance());
        s["currentScore"] = num(score->currentScore());
        s["finalTimeInOnComing"] = num(score->finalTimeInOnComing());
        s["finalSpeedingTime"] = num(score->finalSpeedingTime());
        s["nearMiss"] = score->nearMiss();
        s["checkPointAmount"] = score->checkPointAmount();
        // This value belongs to the crash menu, so it can be missing while the rest of the score
        // is there.
        if (const game::CrashMenuUI* menu = game::CrashMenuUI::Instance) s["endGameScore"] = num(menu->endGameScore());
        j["score"] = s;
    }
    if (const game::CrashMenuUI* menu = game::CrashMenuUI::Instance) {
        nlohmann::ordered_json m;
        m["shown"] = menu->gameObject().activeInHierarchy();
        m["moneyPaid"] = menu->moneyPaid();
        // True only if the button exists and is active in the hierarchy, so a hidden menu also
        // makes this false.
        m["continueShown"] = menu->continueADSButton && menu->continueADSButton->gameObject().activeInHierarchy();
        j["crashMenu"] = m;
    }
    if (const game::AdsManager* ads = game::AdsManager::Instance) {
        nlohmann::ordered_json a;
        a["adsInitialized"] = ads->adsInitialized;
        // Only the offline service counts the overlays it has started. With another service the
        // cast gives null and overlayShown is reported as 0.
        const auto* offline = dynamic_cast<const engine::OfflineAdsService*>(&engine::AdsService::current());
        a["overlayShown"] = offline ? offline->showsStarted() : 0;
        a["continuesUsed"] = ads->continuesGiven();
        j["ads"] = a;
    }
    if (const game::InternetReachabilityTest* checker = game::InternetReachabilityTest::Instance)
        j["isConnected"] = checker->isConnected;
    if (auto* save = game::SaveManager::Instance) {
        j["money"] = save->money;
        j["highScore"] = save->highScore;
    }
    if (auto* traffic = findInScene<game::TrafficCarPoolSpawner>()) {
        j["trafficSpawned"] = traffic->spawned();
        j["trafficActive"] = traffic->activeCount();
    }
    if (auto* counter = findInScene<content::TrafficContactCounter>()) j["trafficContacts"] = counter->contacts();
    if (auto* roads = findInScene<game::RoadSpawner>()) j["roadPiecesAlive"] = roads->piecesKept();
    if (const game::RainWeather* rain = game::RainWeather::Instance) {
        // Drops are counted only while it rains; once raining() is false the report says 0,
        // whatever the particle system still holds.
        const engine::ParticleSystem* drops = rain->raining() ? rain->drops() : nullptr;
        j["rain"] = {{"raining", rain->raining()}, {"drops", drops ? drops->particleCount() : 0}};
    }
    frontEnd(j);
    return j;
}

}  // namespace app
