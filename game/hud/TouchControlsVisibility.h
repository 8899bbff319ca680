#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Script.h"
#include "engine/ui/Graphic.h"

namespace game {

// Keeps the on-screen pedals and pads out of a desktop player's way: they are drawn and take
// pointers only while the player drives by touch. They show when a finger touches the screen
// (shown at once, so that first touch already presses what it lands on) and hide again at the
// next key press, pad use or mouse press with no finger on the screen. Hidden, they stay active:
// found by name, and scripts and tests can enter and click them as before.
class TouchControlsVisibility : public engine::Script {
public:
    void onCreate() override;
    bool shown() const { return shown_; }

private:
    void follow();
    void show(bool on);

    struct Look {
        engine::Graphic* graphic;
        glm::vec4 color;
        bool raycastTarget;
    };
    std::vector<Look> looks_;
    bool shown_ = true;  // as built
};

}  // namespace game
