/*
 * Computes how a canvas's layout frame maps to the screen and registers the canvas with the
 * UiSystem while it is enabled. Scale and size are worked out from the current screen on each
 * call.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UiSystem.h"

namespace engine {

// At least 1 per side, since scaleFactor divides by both.
void Canvas::setReferenceResolution(glm::vec2 r) { reference_ = glm::max(r, glm::vec2(1.0f)); }

void Canvas::setMatchWidthOrHeight(float m) { match_ = std::clamp(m, 0.0f, 1.0f); }

float Canvas::scaleFactor() const {
    UiSystem& ui = UiSystem::current();
    const float w = static_cast<float>(ui.screenWidth());
    const float h = static_cast<float>(ui.screenHeight());
    if (screenMatch_ == ScreenMatch::Expand) return std::min(w / reference_.x, h / reference_.y);
    // Blend in log space so that doubling one side and halving the other cancels out.
    const float lw = std::log2(w / reference_.x);
    const float lh = std::log2(h / reference_.y);
    // A 2560×720 screen with reference 1280×720 and match 0.5 gives lw 1 and lh 0, so the scale is
    // 2^0.5, about 1.41.
    return std::exp2(lw + (lh - lw) * match_);
}

glm::vec2 Canvas::size() const {
    UiSystem& ui = UiSystem::current();
    const float s = scaleFactor();
    return {static_cast<float>(ui.screenWidth()) / s, static_cast<float>(ui.screenHeight()) / s};
}

bool Canvas::isRootCanvas() const {
    for (GameObject* p = gameObject().parent(); p; p = p->parent())
        if (p->getComponent<Canvas>()) return false;
    return true;
}

void Canvas::onEnable() { UiSystem::current().addCanvas(*this); }

void Canvas::onDisable() {
    // At shutdown the engine or its UiSystem may already be gone.
    if (!Engine::exists()) return;
    if (auto* ui = Engine::current().system<UiSystem>()) ui->removeCanvas(*this);
}

}  // namespace engine
