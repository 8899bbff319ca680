/*
 * Runs the inherited findVolume on creation, before binding Instance, and SetStartValues on start.
 */
#include "game/frontend/MainMenuOptions.h"

namespace game {

void MainMenuOptions::onCreate() {
    findVolume();
    bindInstance(Instance);
}

void MainMenuOptions::onStart() { SetStartValues(); }

}  // namespace game
