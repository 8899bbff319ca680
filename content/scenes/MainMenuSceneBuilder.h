#pragma once

namespace engine {
class Scene;
}

namespace content {

// The main-menu scene, for now a placeholder: the save data (made first, it survives every later
// load), a sky behind a small menu, the post-processing volume and the screen fader.
class MainMenuSceneBuilder {
public:
    static void build(engine::Scene& scene);
};

}  // namespace content
