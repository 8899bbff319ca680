/*
 * Derives a button's look afresh from its own flags, the pointers and the focus whenever it is
 * asked, and runs its click listeners through press. Nothing about the look is stored, so a change
 * shows at the next call of look or tint.
 */
#include "engine/ui/Button.h"


#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiSystem.h"

namespace engine {

// targetSet_ tells a target set to null, which leaves nothing to tint, from one never set, which
// falls back to the object's own Graphic.
Graphic* Button::targetGraphic() const { return targetSet_ ? target_ : gameObject().getComponent<Graphic>(); }

bool Button::usable() const { return interactable_ && isActiveAndEnabled(); }

Button::Look Button::look() const {
    // The order is the priority: disabled beats pressed, and pressed beats highlighted.
    if (!interactable_) return Look::Disabled;
    if (!Engine::exists()) return Look::Normal;
    const auto* ui = Engine::current().system<UiSystem>();
    if (!ui) return Look::Normal;
    const EventSystem& events = const_cast<UiSystem*>(ui)->eventSystem();
    if (events.isPressedAndOver(gameObject())) return Look::Pressed;
    const bool focused = const_cast<UiSystem*>(ui)->navigation().isFocused(gameObject());
    return focused || events.isOver(gameObject()) ? Look::Highlighted : Look::Normal;
}

glm::vec4 Button::tint() const {
    switch (look()) {
        case Look::Highlighted: return colors_.highlighted;
        case Look::Pressed: return colors_.pressed;
        case Look::Disabled: return colors_.disabled;
        case Look::Normal: break;
    }
    return colors_.normal;
}

bool Button::press() {
    if (!usable()) return false;
    onClick.invoke();
    return true;
}

}  // namespace engine
