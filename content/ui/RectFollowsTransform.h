#pragma once

#include <glm/glm.hpp>

#include "engine/core/Script.h"

namespace content {

// Lets a script glide a widget by its transform: the widget's anchored position is its laid-out
// place plus the transform's local x and y, in layout units.
class RectFollowsTransform : public engine::Script {
public:
    glm::vec2 base{0.0f};

    void onFrame() override;
    void onGui() override;

private:
    void follow();
};

}  // namespace content
