#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Script.h"
#include "game/ErrorOnce.h"

namespace game {

// The pause menu of a driving scene: holds the game at time scale 0 while shown and offers
// resume, the graphics options, restart and the way back to the main menu. Its buttons are its
// direct children "MainMenuButton", "ResumeButton", "OptionsButton" and "RestartButton". It must
// be active when the scene loads, so the pause button finds it; it hides itself when it starts.
//
// On the desktop it also answers Escape (through the pause button, which reads the keys while
// pausing is possible) and pauses a live run by itself when the window loses the focus.
class PauseMenu : public engine::Script {
public:
    engine::GameObject* optionsMenuUI = nullptr;  // scene-set: the scene's options panel
    bool isPaused = false;

    void onCreate() override;
    void onStart() override;

    void Show();
    void ResumeBtn();
    void OptionsMenuUIBtn();
    void RestartUIBtn();
    void MainMenuBtn();

    // Escape: closes the options panel back to this menu, else resumes an open menu, else
    // pauses when `canPause` (the pause button is usable). Nothing once the way to the main
    // menu has begun, so a stray key cannot stop the fade at time scale 0.
    void EscapeKey(bool canPause);

private:
    void Instance_OnFocusLost();
    bool optionsOpen() const;

    bool leaving_ = false;
    ErrorOnce missing_;
};

}  // namespace game
