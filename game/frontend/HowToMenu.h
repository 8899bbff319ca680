#pragma once

#include "engine/core/Script.h"

namespace game {

// Marks the how-to panel's root; the pages are run by HowToMenuDisplay.
class HowToMenu : public engine::Script {};

}  // namespace game
