#pragma once

namespace engine {
class Scene;
}

namespace content {

// The diagnostic display of the online services in a driving scene: two labels on the left,
// between the score panels and the steering buttons, filled by DebugServiceTests. Built in every driving scene, shown only when asked for
// (play --debug-overlay).
class ServiceStatusCanvas {
public:
    static inline bool shown = false;

    static void build(engine::Scene& scene);
};

}  // namespace content
