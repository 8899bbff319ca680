/*
 * Reads the saved choices once, at creation, and turns them into mode, road and day flags, the
 * colour of one scene light and the global ambient light. The resulting time-attack flag then
 * decides whether the clock component is enabled. Other components read the flags through
 * Instance.
 */
#include "game/scoring/GameLevelSettings.h"

#include <glm/glm.hpp>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/render/RenderSettings.h"
#include "game/persistence/SaveManager.h"
#include "game/scoring/GameModeManager.h"
#include "game/scoring/TimeAttackManager.h"

namespace game {

namespace {
// Searches scenes and their roots in order and stops at the first root holding a light, itself or
// in its children; null if there is none.
engine::Light* firstLightInScene() {
    for (engine::Scene* s : engine::Engine::current().scenes().loadedScenes())
        for (const auto& root : s->roots())
            if (auto* light = root->getComponentInChildren<engine::Light>()) return light;
    return nullptr;
}

// The clock is created first (its execution order), so it is there to switch if the scene has one.
void setClockRunning(bool running) {
    if (TimeAttackManager* clock = TimeAttackManager::Instance) clock->setEnabled(running);
}

// The ambient colour belongs to the global render settings, so it is set even when the scene has
// no light to tint.
void setLighting(engine::Light* light, const glm::vec4& lightColor, const glm::vec4& ambient) {
    if (light) light->color = lightColor;
    engine::RenderSettings::current().ambientLight = ambient;
}
}  // namespace

void GameLevelSettings::onCreate() {
    bindInstance(Instance);
    sceneLight = firstLightInScene();

    // Needs sceneLight found above, and must precede the clock switch below, which reads the flag
    // it sets.
    applySavedChoices();
    // Only time attack runs a clock: any other mode, or a stored number of no known mode, must not
    // leave a clock running behind a hidden time panel.
    setClockRunning(isTimeAttack);
}

// The three choices are applied independently, so an unknown number in one leaves only that
// choice's flags as they were.
void GameLevelSettings::applySavedChoices() {
    const SaveManager* save = SaveManager::Instance;
    if (!save) {
        engine::Debug::logWarning("GameLevelSettings: no save data; the scene's own flags stay");
        return;
    }

    using Mode = GameModeManager::GameMode;
    // Battle (2) has no case: it reaches default and changes neither flag, so with both at their
    // initial false the clock is switched off.
    switch (static_cast<Mode>(save->currentGameModeIndex)) {
        case Mode::Endless:
            isEndless = true;
            isTimeAttack = false;
            break;
        case Mode::TimeAttack:
            isEndless = false;
            isTimeAttack = true;
            break;
        default: break;
    }

    using Condition = GameModeManager::Condition;
    switch (static_cast<Condition>(save->currentConditionIndex)) {
        case Condition::OneWay:
            isOneWay = true;
            isTwoWay = false;
            break;
        case Condition::TwoWay:
            isOneWay = false;
            isTwoWay = true;
            break;
        default: break;
    }

    using DayTime = GameModeManager::DayTime;
    switch (static_cast<DayTime>(save->currentDayTimeIndex)) {
        case DayTime::Day:
            isDay = true;
            isNight = false;
            setLighting(sceneLight, {1.0f, 0.9788977f, 0.9292453f, 1.0f}, {0.6886792f, 0.606058f, 0.5489943f, 1.0f});
            break;
        case DayTime::Night:
            isDay = false;
            isNight = true;
            setLighting(sceneLight, {0.24f, 0.58f, 0.73f, 1.0f}, {0.1585084f, 0.1647939f, 0.245283f, 1.0f});
            break;
        default: break;
    }
}

}  // namespace game
