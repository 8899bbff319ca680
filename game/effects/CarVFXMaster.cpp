/*
 * Switches a car's head and tail lights on or off together. Creation records the active scene, and
 * the start hook sets the lights from that scene's name and the level's night flag. Neither hook
 * looks up the light groups, so a derived class has to do that before the start hook runs; a null
 * group is skipped silently.
 */
#include "game/effects/CarVFXMaster.h"

#include <string>

#include "engine/core/SceneManager.h"
#include "game/scoring/GameLevelSettings.h"

namespace game {

void CarVFXMaster::onCreate() {
    Instance = this;
    scene = &engine::SceneManager::activeScene();
}

void CarVFXMaster::onStart() { CarHeadlightsControlller(); }

bool CarVFXMaster::inMainMenu() const { return scene && scene->name() == "MainMenuScene"; }

void CarVFXMaster::CarHeadlightsControlller() {
    bool on = false;
    if (!inMainMenu()) {
        if (const GameLevelSettings* settings = GameLevelSettings::Instance) on = settings->isNight;
        else missing_("CarVFXMaster: no GameLevelSettings; the car lights stay off");
    }
    if (carHeadLights) carHeadLights->setActive(on);
    if (carTailLights) carTailLights->setActive(on);
}

void CarVFXMaster::findLightGroups() {
    auto find = [this](engine::GameObject* parent, const char* name) -> engine::GameObject* {
        if (!parent) return nullptr;
        engine::GameObject* found = parent->findChild(name);
        if (!found) missing_(std::string("CarVFXMaster: '") + parent->name() + "' has no child '" + name + "'");
        return found;
    };
    // Parents come first because each lookup searches under an earlier result: with no VFX child,
    // the other three come back null and only the first miss is reported.
    VFX = find(&gameObject(), "VFX");
    carLights = find(VFX, "Lights");
    carHeadLights = find(carLights, "HeadLights");
    carTailLights = find(carLights, "TailLights");
}

}  // namespace game
