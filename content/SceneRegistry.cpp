#include "content/SceneRegistry.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace content {

void SceneRegistry::registerAll(engine::SceneManager& scenes) {
    // Placeholder main menu until the front end lands.
    scenes.registerScene(0, "MainMenuScene", [](engine::Scene& s) { s.createObject("Main Camera"); });
}

const char* SceneRegistry::defaultDrivingScene() { return "MainMenuScene"; }

}  // namespace content
