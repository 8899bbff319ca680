#include "game/frontend/MainMenuEnvironment.h"

#include "engine/core/Random.h"

namespace game {

void MainMenuEnvironment::onCreate() { bindInstance(Instance); }

void MainMenuEnvironment::onStart() {
    currentSceneIndex = engine::Random::range(0, static_cast<int>(mainMenuScenes.size()));
    // Exactly the chosen variant ends up active; an empty list leaves the scenery as it is.
    for (size_t i = 0; i < mainMenuScenes.size(); ++i)
        if (mainMenuScenes[i]) mainMenuScenes[i]->setActive(static_cast<int>(i) == currentSceneIndex);
}

}  // namespace game
