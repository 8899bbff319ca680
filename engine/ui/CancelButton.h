#pragma once

#include "engine/core/Component.h"

namespace engine {

// Marks the Button on its object as its panel's way back: Escape, or B on a game pad, presses
// it while it is on screen and usable (see UiNavigation).
class CancelButton : public Component {};

}  // namespace engine
