#include "engine/ui/Graphic.h"

namespace engine {

void Graphic::setColor(const glm::vec4& c) {
    if (c == color_) return;
    color_ = c;
    changed();
}

}  // namespace engine
