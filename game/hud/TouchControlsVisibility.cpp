/*
 * Records each child graphic's color and pointer setting once, then blanks or restores them as the
 * input device changes.
 */
#include "game/hud/TouchControlsVisibility.h"

#include "engine/core/GameObject.h"
#include "engine/input/InputSystem.h"

namespace game {

void TouchControlsVisibility::onCreate() {
    for (engine::Graphic* g : gameObject().getComponentsInChildren<engine::Graphic>(true))
        looks_.push_back({g, g->color(), g->raycastTarget()});
    engine::InputSystem::current().OnDeviceUsed.subscribe(this, [this] { follow(); });
    follow();
}

void TouchControlsVisibility::follow() {
    const engine::InputSystem& input = engine::InputSystem::current();
    // Another device hides the controls only with no finger down, so a mouse event during a touch
    // leaves them shown. With touch last used, they stay.
    if (input.lastDevice() == engine::InputDevice::Touch) show(true);
    else if (input.touchCount() == 0) show(false);
}

void TouchControlsVisibility::show(bool on) {
    if (on == shown_) return;
    shown_ = on;
    for (const Look& l : looks_) {
        l.graphic->setColor(on ? l.color : glm::vec4(glm::vec3(l.color), 0.0f));
        l.graphic->setRaycastTarget(on && l.raycastTarget);
    }
}

}  // namespace game
