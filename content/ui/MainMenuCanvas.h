#pragma once

namespace engine {
class Scene;
}

namespace content {

// The placeholder main menu's interface: the title "OVERTAKE", the money and the high score, the
// buttons "PlayButton", "OptionButton" and "QuitButton" on the panel "MainMenuUI", and the
// options panel that "OptionButton" opens.
class MainMenuCanvas {
public:
    static void build(engine::Scene& scene);
};

}  // namespace content
