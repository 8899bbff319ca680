#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Script.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ErrorOnce.h"

namespace game {

// The main-menu scene's panels: the title screen, whose tap glides the title aside and shows
// the main menu and the money display, and the main menu's Play, Quit, Options and How-to
// buttons. Play hands over to the showroom and tells the menu camera to glide there.
class MainMenu : public engine::Script {
public:
    static inline MainMenu* Instance = nullptr;

    engine::Event OnPlay;
    engine::Text* highScoreText = nullptr;             // scene-set
    engine::GameObject* titleScreen = nullptr;         // scene-set
    engine::GameObject* mainMenu = nullptr;            // scene-set
    engine::GameObject* carSelectionMenu = nullptr;    // scene-set
    engine::GameObject* optionsMenu = nullptr;         // scene-set
    engine::GameObject* howToMenu = nullptr;           // scene-set
    engine::GameObject* gameTitleObject = nullptr;     // scene-set
    engine::Button* gameTitleButton = nullptr;         // scene-set
    glm::vec3 MovePos{0.0f};                           // scene-set: the title's target local position
    glm::quat MoveRot{1.0f, 0.0f, 0.0f, 0.0f};         // scene-set
    float moveSpeed = 0.0f;                            // scene-set: factor applied once a frame

    void onCreate() override;
    void onStart() override;

    // Glides `target` to a local position and rotation, `speed` of the way each frame.
    engine::Routine MoveObjectCoroutine(engine::GameObject* target, glm::vec3 targetPos, glm::quat targetRot, float speed);

    void TitleButton();
    void PlayButton();
    void QuitButton();
    void OptionButton();
    void HowToButton();

private:
    ErrorOnce missing_;
};

}  // namespace game
