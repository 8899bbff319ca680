#pragma once

namespace engine {
class Scene;
class GameObject;
}  // namespace engine

namespace content {

// The in-run interface of a driving scene, in the 1280x720 reference frame: the running display
// ("InGameResultUI": score, speed, distance, high-speed and oncoming timers, health and fuel
// bars, time-attack time, near-miss and checkpoint pop-ups), the touch controls
// ("TouchControlsUI": "TurnLeft", "TurnRight", "Brake", "Gas") and the reset button.
class InRunCanvas {
public:
    // Returns the canvas object.
    static engine::GameObject& build(engine::Scene& scene);
};

}  // namespace content
