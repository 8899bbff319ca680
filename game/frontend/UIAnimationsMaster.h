#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Event.h"
#include "engine/core/Script.h"
#include "engine/ui/RectTransform.h"

namespace game {

// Slides menu items between two positions. Kept for the scenes that carry it; nothing in the
// game raises its events or calls its animation.
class UIAnimationsMaster : public engine::Script {
public:
    std::vector<engine::RectTransform*> menuItems;
    glm::vec2 minFadePos{0.0f};
    glm::vec2 maxFadePos{0.0f};
    float fadeTime = 0.0f;
    int currentItemIndex = 0;
    std::vector<int> allItemIdexes;
    engine::Event OnNextPress;
    engine::Event OnPrevPress;

    // Places the current item between the two positions, `t` of the way (0..1).
    void LinearAnimation(float t);
};

}  // namespace game
