#pragma once

#include "engine/core/Component.h"

namespace engine {

// Marks the Button on its object as its panel's usual choice: the keys' focus starts on it, and
// Return presses it before any focus is shown (see UiNavigation).
class DefaultButton : public Component {};

}  // namespace engine
