#include "engine/ui/Button.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"

namespace engine {

namespace {
void addOnce(std::vector<int>& v, int id) {
    if (std::find(v.begin(), v.end(), id) == v.end()) v.push_back(id);
}
void removeAll(std::vector<int>& v, int id) { v.erase(std::remove(v.begin(), v.end(), id), v.end()); }
}  // namespace

Graphic* Button::targetGraphic() const { return targetSet_ ? target_ : gameObject().getComponent<Graphic>(); }

bool Button::usable() const { return interactable_ && isActiveAndEnabled(); }

Button::Look Button::look() const {
    if (!interactable_) return Look::Disabled;
    for (int id : pressing_)
        if (std::find(hovering_.begin(), hovering_.end(), id) != hovering_.end()) return Look::Pressed;
    return hovering_.empty() ? Look::Normal : Look::Highlighted;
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

void Button::pointerEntered(int pointerId) { addOnce(hovering_, pointerId); }
void Button::pointerExited(int pointerId) { removeAll(hovering_, pointerId); }
void Button::pointerWentDown(int pointerId) { addOnce(pressing_, pointerId); }
void Button::pointerWentUp(int pointerId) { removeAll(pressing_, pointerId); }

void Button::onDisable() {
    hovering_.clear();
    pressing_.clear();
}

}  // namespace engine
