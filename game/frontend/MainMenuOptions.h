#pragma once

#include "game/frontend/OptionsMenuMaster.h"

namespace game {

// The options panel of the main menu, opened by its Options button.
class MainMenuOptions : public OptionsMenuMaster {
public:
    void onCreate() override;
    void onStart() override;
};

}  // namespace game
