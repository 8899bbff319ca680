#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Script.h"
#include "engine/ui/Text.h"

namespace game {
class OptionsMenuMaster;
}

namespace content {

// A stand-in main menu until the front end (title, showroom, map screen) lands: it shows the
// money and the high score, plays the forest map behind the fade, opens the options panel and
// quits. It only wires buttons to what the game already offers; the front end replaces it.
class MainMenuPlaceholder : public engine::Script {
public:
    engine::Text* moneyText = nullptr;
    engine::Text* highScoreText = nullptr;
    engine::GameObject* menuPanel = nullptr;
    game::OptionsMenuMaster* options = nullptr;

    void onStart() override;
    void onFrame() override;

    void Play();
    void OpenOptions();
    void Quit();

private:
    bool leaving_ = false;
};

}  // namespace content
