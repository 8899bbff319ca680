#pragma once

#include "game/frontend/OptionsMenuMaster.h"

namespace game {

// The options panel of a driving scene, opened from the pause menu.
class OptionsMenu : public OptionsMenuMaster {
public:
    void onCreate() override;
    void onStart() override;
};

}  // namespace game
