#pragma once

#include "engine/core/Script.h"

namespace game {

// Marks the title screen's tap target; the main menu wires the tap itself.
class TitleScreenButton : public engine::Script {};

}  // namespace game
