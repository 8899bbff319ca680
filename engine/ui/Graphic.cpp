/*
 * Changes a graphic's tint; setting an equal colour leaves version() unchanged.
 */
#include "engine/ui/Graphic.h"

namespace engine {

void Graphic::setColor(const glm::vec4& c) {
    setLook(color_, c);
}

}  // namespace engine
