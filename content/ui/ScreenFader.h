#pragma once

namespace engine {
class Scene;
}

namespace game {
class UIScreenFading;
}

namespace content {

// The screen fader every scene carries: plain black over everything, so each scene opens from
// black and every menu change of scene darkens first.
class ScreenFader {
public:
    static constexpr const char* kTexture = "ScreenFadeBlack";
    static game::UIScreenFading& build(engine::Scene& scene);
};

}  // namespace content
