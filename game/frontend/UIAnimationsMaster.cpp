/*
 * Places the current menu item on the line between two positions; an index outside the list or a
 * null item changes nothing.
 */
#include "game/frontend/UIAnimationsMaster.h"

#include "engine/core/MathUtil.h"

namespace game {

void UIAnimationsMaster::LinearAnimation(float t) {
    if (currentItemIndex < 0 || currentItemIndex >= static_cast<int>(menuItems.size())) return;
    engine::RectTransform* item = menuItems[static_cast<size_t>(currentItemIndex)];
    if (item) item->setAnchoredPosition(minFadePos + (maxFadePos - minFadePos) * engine::clamp01(t));
}

}  // namespace game
