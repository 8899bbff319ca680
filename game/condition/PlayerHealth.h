#pragma once

#include "engine/core/Script.h"

namespace game {

// A marker some scenes put on the player car; it has no behaviour.
class PlayerHealth : public engine::Script {};

}  // namespace game
