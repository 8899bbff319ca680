#pragma once

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace content {

// The how-to pages' panel ("HowToMenu"); its back button returns to `previousMenu`.
// For now a bare panel that says its screen is coming.
class HowToPanel {
public:
    static engine::GameObject& build(engine::Scene& scene, engine::GameObject& canvas, engine::GameObject& previousMenu);
};

}  // namespace content
