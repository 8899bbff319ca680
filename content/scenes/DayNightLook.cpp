/*
 * Chooses between two looks by the run's flags at start, then writes the chosen one to the shared
 * render settings as linear fog and to the active scene's cameras as sky colours.
 */
#include "content/scenes/DayNightLook.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "game/scoring/GameLevelSettings.h"

namespace content {

void DayNightLook::onStart() {
    const auto* settings = game::GameLevelSettings::Instance;
    // Night needs isNight set and isDay clear; both flags set, neither set, or no settings object
    // at all gives the day look.
    apply(settings && settings->isNight && !settings->isDay ? night : day);
}

void DayNightLook::apply(const Look& look) {
    auto& rs = engine::RenderSettings::current();
    rs.fog = true;
    rs.fogMode = engine::RenderSettings::FogMode::Linear;
    rs.fogStartDistance = fogStart;
    rs.fogEndDistance = fogEnd;
    rs.fogColor = glm::vec4(look.fog, 1.0f);
    // Cameras are changed once per call, so one added later keeps its own colours until apply runs
    // again.
    engine::SceneManager::activeScene().forEachObject([&](engine::GameObject& g) {
        if (auto* cam = g.getComponent<engine::Camera>()) {
            cam->clearFlags = engine::Camera::ClearFlags::Sky;
            cam->skyTopColor = glm::vec4(look.skyTop, 1.0f);
            cam->skyHorizonColor = glm::vec4(look.skyHorizon, 1.0f);
            cam->skyGroundColor = glm::vec4(look.skyGround, 1.0f);
            cam->backgroundColor = glm::vec4(look.fog, 1.0f);
        }
    });
}

}  // namespace content
