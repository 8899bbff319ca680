#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Graphic;

// A clickable widget. A click (a pointer going down and up on it, or press() by name) runs the
// onClick listeners, but only while the button is usable (interactable), enabled and active.
// Its look follows the usable flag and the pointers of the EventSystem (pressed while a pointer
// that went down on it is over it, highlighted while any pointer is over it) and tints its
// target graphic (the Image or Text on its own object unless set otherwise). The keyboard's and
// pad's focus (UiNavigation) highlights it too.
class Button : public Component {
public:
    enum class Look { Normal, Highlighted, Pressed, Disabled };
    // Colour multiplied into the target graphic's colour for each look.
    struct Colors {
        glm::vec4 normal{1.0f, 1.0f, 1.0f, 1.0f};
        glm::vec4 highlighted{0.96f, 0.96f, 0.96f, 1.0f};
        glm::vec4 pressed{0.78f, 0.78f, 0.78f, 1.0f};
        glm::vec4 disabled{0.78f, 0.78f, 0.78f, 0.5f};
    };

    UiEvent onClick;

    bool interactable() const { return interactable_; }
    // Whether keys and pads can move the focus onto it (see UiNavigation); off for buttons that
    // belong to play rather than to a menu.
    bool navigable() const { return navigable_; }
    void setNavigable(bool on) { navigable_ = on; }
    void setInteractable(bool on) { interactable_ = on; }
    const Colors& colors() const { return colors_; }
    void setColors(const Colors& c) { colors_ = c; }
    // The graphic this button tints; defaults to the Graphic on its own object.
    Graphic* targetGraphic() const;
    void setTargetGraphic(Graphic* g) { target_ = g; targetSet_ = true; }

    Look look() const;
    glm::vec4 tint() const;

    // A click as if a pointer went down and up on it. Returns true if the listeners ran.
    bool press();

private:
    bool usable() const;
    bool interactable_ = true;
    bool navigable_ = true;
    Colors colors_;
    Graphic* target_ = nullptr;
    bool targetSet_ = false;
};

}  // namespace engine
