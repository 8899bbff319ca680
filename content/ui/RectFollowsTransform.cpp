#include "content/ui/RectFollowsTransform.h"

#include "engine/ui/RectTransform.h"

namespace content {

void RectFollowsTransform::onFrame() { follow(); }

// Routines move the transform after the frame hooks; the GUI pass catches that move before the
// next layout is read.
void RectFollowsTransform::onGui() { follow(); }

void RectFollowsTransform::follow() {
    if (auto* rect = getComponent<engine::RectTransform>()) {
        const glm::vec3 p = transform().localPosition();
        rect->setAnchoredPosition(base + glm::vec2(p.x, p.y));
    }
}

}  // namespace content
