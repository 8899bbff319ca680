#pragma once

namespace engine {
class Scene;
class GameObject;
class Text;
}  // namespace engine

namespace content {

// The in-run interface of a driving scene, in the 1280x720 reference frame: the running display
// ("InGameResultUI": score, speed, distance, high-speed and oncoming timers, health and fuel
// bars, time-attack time, near-miss and checkpoint pop-ups, the pause button "PauseButton"), the
// touch controls ("TouchControlsUI": "TurnLeft", "TurnRight", "Brake", "Gas"; drawn only while
// the player drives by touch, see TouchControlsVisibility), the reset button and
// the start countdown ("CountdownUI"). The crash menu has a canvas of its own (CrashMenuCanvas).
// Every widget is active when the scene loads, as the display finds them by name.
class InRunCanvas {
public:
    struct Built {
        engine::GameObject* canvas = nullptr;
        engine::GameObject* hud = nullptr;            // "InGameResultUI"
        engine::GameObject* touchControls = nullptr;  // "TouchControlsUI"
        engine::Text* countdown = nullptr;
    };
    static Built build(engine::Scene& scene);
};

}  // namespace content
