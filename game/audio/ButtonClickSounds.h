#pragma once

#include "engine/core/Script.h"

namespace game {

// A click for every button of the scene, parked panels' buttons included. Wired like the
// scene's own listeners, so menus that reset their run-time listeners keep it.
class ButtonClickSounds : public engine::Script {
public:
    void onStart() override;
};

}  // namespace game
