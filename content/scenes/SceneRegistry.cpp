/*
 * Keeps the list of scenes and hands the scene manager a builder for each. The menu takes index 0,
 * and the driving scenes come from one table that feeds both the registration and the list of
 * names. Builders run with the scene they are given, not at registration.
 */
#include "content/scenes/SceneRegistry.h"

#include "content/scenes/DrivingSceneBuilder.h"
#include "content/scenes/MainMenuSceneBuilder.h"
#include "content/data/Tuning.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace content {

namespace {

struct Driving {
    int index;
    const char* name;
    Theme::Kind theme;
};
constexpr const char* kMainMenu = "MainMenuScene";
// Rows stay in rising index order from 1, because sceneNames() puts the menu first and then
// follows the table without sorting.
constexpr Driving kDriving[] = {
    {1, "CityDayScene", Theme::Kind::City},  {2, "CityNightScene", Theme::Kind::City},
    {3, "SubDayScene", Theme::Kind::Suburb}, {4, "SubNightScene", Theme::Kind::Suburb},
    {5, "ForestScene", Theme::Kind::Forest}, {6, "BeachScene", Theme::Kind::Beach},
};

}  // namespace

void SceneRegistry::registerAll(engine::SceneManager& scenes) {
    // The main menu makes the save data, which then survives every load.
    scenes.registerScene(0, kMainMenu, [](engine::Scene& s) { MainMenuSceneBuilder::build(s); });
    for (const auto& d : kDriving) {
        // Copied so that the stored builder holds its own theme and not a reference to the loop's
        // variable.
        const Theme::Kind theme = d.theme;
        scenes.registerScene(d.index, d.name,
                             [theme](engine::Scene& s) { DrivingSceneBuilder::build(s, theme, Tuning::standard()); });
    }
}

// Must match a name in the table, since nothing here ties the two together.
const char* SceneRegistry::defaultDrivingScene() { return "ForestScene"; }
const char* SceneRegistry::mainMenuScene() { return kMainMenu; }

std::vector<std::string> SceneRegistry::sceneNames() {
    std::vector<std::string> names{kMainMenu};
    for (const auto& d : kDriving) names.emplace_back(d.name);
    return names;
}

}  // namespace content
