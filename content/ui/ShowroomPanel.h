#pragma once

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace content {

// The car showroom's panel ("CarSelectionMenu"); its Next opens `mapDisplayMenu` and the car on show sits on `carContainer`.
// For now a bare panel that says its screen is coming.
class ShowroomPanel {
public:
    static engine::GameObject& build(engine::Scene& scene, engine::GameObject& canvas, engine::GameObject& mapDisplayMenu, engine::GameObject& carContainer);
};

}  // namespace content
