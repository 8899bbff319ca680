#pragma once

namespace engine {
class Scene;
}

namespace content {

// The main-menu scene: the save data (made first, it survives every later load), a stretch of
// road with traffic passing both ways in front of one of three map sceneries chosen at each
// load, the menu camera with its idle sway and its glide to the showroom's turntable
// ("CarContainer"), the title and menus, the post-processing volume and the screen fader.
class MainMenuSceneBuilder {
public:
    static void build(engine::Scene& scene);
};

}  // namespace content
