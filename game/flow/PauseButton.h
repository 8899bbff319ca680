#pragma once

#include "engine/core/Script.h"
#include "engine/ui/Button.h"
#include "game/ErrorOnce.h"

namespace game {

class PauseMenu;

// The in-run display's pause button: opens the scene's pause menu. It lives inside the running
// display, which hides at the end of a run, so it is only reachable while a run can be paused;
// for the same reason it is where the pause key (Escape unless rebound) is read.
class PauseButton : public engine::Script {
public:
    PauseMenu* pauseMenu = nullptr;  // the first active pause menu when the button is created

    void onCreate() override;
    void onFrame() override;

    // Visible, clickable and the run not over: what Escape and a lost focus ask before pausing.
    bool usable() const;

private:
    engine::Button* button_ = nullptr;
    ErrorOnce missing_;
};

}  // namespace game
