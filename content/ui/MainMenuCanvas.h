#pragma once

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace game {
class MainMenu;
class MainMenuCameraMovement;
}  // namespace game

namespace content {

// The main-menu scene's interface on the canvas "MainMenuCanvas", which carries the MainMenu:
// - "TitleScreen": the title "GameTitle" ("OVERTAKE"), the high score and the full-screen tap
//   target "TitleButton";
// - "Balance": the money display, shown after the title tap;
// - "MainMenu" / "MainMenuLayout": "PlayButton", "OptionButton", "HowToButton", "QuitButton";
// - the showroom ("CarSelectionMenu", with "ShowroomBackButton" back to the main menu), the map
//   screen ("MapDisplayMenu", hidden until the showroom's Next), the how-to pages ("HowToMenu")
//   and the options panel ("OptionsMenuUI").
class MainMenuCanvas {
public:
    static game::MainMenu& build(engine::Scene& scene, engine::GameObject& carContainer,
                                 game::MainMenuCameraMovement& camera);
};

}  // namespace content
