/*
 * Looks up the volume's effects at creation, then shows the saved states at start.
 */
#include "game/frontend/OptionsMenu.h"

namespace game {

void OptionsMenu::onCreate() {
    findVolume();
    bindInstance(Instance);
}

void OptionsMenu::onStart() { SetStartValues(); }

}  // namespace game
