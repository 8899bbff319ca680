#pragma once

namespace engine {
class Scene;
}

namespace game {
class PauseMenu;
}

namespace content {

// The pause menu of a driving scene on its own canvas above the in-run display: "PauseMenu"
// with its buttons "ResumeButton", "OptionsButton", "RestartButton" and "MainMenuButton", and the
// options panel it opens. The menu is active when the scene loads (the pause button looks for
// it) and hides itself when it starts.
class PauseMenuCanvas {
public:
    static game::PauseMenu& build(engine::Scene& scene);
};

}  // namespace content
