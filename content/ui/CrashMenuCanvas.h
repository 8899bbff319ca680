#pragma once

namespace engine {
class Scene;
}  // namespace engine

namespace game {
class CrashMenuUI;
}

namespace content {

// The crash menu of a driving scene on a canvas of its own, in the 1280x720 reference frame:
// the end message ("EndGameMessage", at the top, shown from the end of the run on) and the menu
// ("CrashMenu", hidden by the menu itself when it starts): the five score items with their
// money, the final score, the money earned, and the buttons "Buttons/MainMenuButton",
// "Buttons/RestartButton" and "Buttons/ContinueButton". The run content wires the continue.
class CrashMenuCanvas {
public:
    static game::CrashMenuUI& build(engine::Scene& scene);
};

}  // namespace content
