#pragma once

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace content {

// The help pages ("HowToMenu") under `canvas`: the page's title, picture and text,
// "HowToPrevButton" and "HowToNextButton" to step through the pages of howto.json, and
// "HowToBackButton", which shows `previousMenu` again and hides this panel. Built active, like
// the map screen; the menu that opens it sets the root's active flag.
class HowToPanel {
public:
    static engine::GameObject& build(engine::Scene& scene, engine::GameObject& canvas, engine::GameObject& previousMenu);
};

}  // namespace content
