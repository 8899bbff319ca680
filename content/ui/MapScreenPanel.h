#pragma once

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace content {

// The map screen's panel ("MapDisplayMenu"), where the map and the run are chosen.
// For now a bare panel that says its screen is coming.
class MapScreenPanel {
public:
    static engine::GameObject& build(engine::Scene& scene, engine::GameObject& canvas);
};

}  // namespace content
