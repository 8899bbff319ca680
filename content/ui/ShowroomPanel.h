#pragma once

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace content {

// The car showroom's panel ("CarSelectionMenu") under `canvas`: the car's name and price on the
// left with its speed, handling and braking bars, the arrows "CarPrevButton" and
// "CarNextButton" at the foot of the screen, and "BuyCarButton" and "NextButton" at the bottom
// right; the middle stays free for the car on the turntable, `carContainer`. Next hides the
// panel and shows `mapDisplayMenu`. Built active; the main menu hides it until Play.
class ShowroomPanel {
public:
    static engine::GameObject& build(engine::Scene& scene, engine::GameObject& canvas, engine::GameObject& mapDisplayMenu,
                                     engine::GameObject& carContainer);
};

}  // namespace content
