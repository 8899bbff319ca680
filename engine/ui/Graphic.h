#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

// A widget that draws something (an Image or a Text). Graphics are what pointers hit: the
// topmost active, enabled graphic with raycastTarget set whose rectangle holds the pointer;
// its object and that object's ancestors then receive the pointer's events.
class Graphic : public Component {
public:
    const glm::vec4& color() const { return color_; }
    void setColor(const glm::vec4& c);
    bool raycastTarget() const { return raycastTarget_; }
    void setRaycastTarget(bool on) { raycastTarget_ = on; }

    // Bumped by every change that alters the look (colour, picture, fill, text, ...), so a
    // renderer can cache what it built from it.
    uint64_t version() const {
        if (unsettled_) settle();
        return version_;
    }

protected:
    explicit Graphic(const glm::vec4& color) : color_(color) {}
    void changed() { ++version_; }
    // A graphic may put off working out part of its look until the look is asked for (a label
    // the headless sim never draws but sets every step): it marks that part unsettled, and
    // settle() works it out, calling settled() with whether the look changed.
    void unsettle() { unsettled_ = true; }
    bool unsettled() const { return unsettled_; }
    virtual void settle() const {}
    void settled(bool changedLook) const {
        unsettled_ = false;
        if (changedLook) ++version_;
    }
    // Sets a field that alters the look; only a different value counts as a change.
    template <class T, class V>
    void setLook(T& field, const V& value) {
        if (field == value) return;
        field = value;
        changed();
    }

private:
    glm::vec4 color_;
    bool raycastTarget_ = true;
    mutable uint64_t version_ = 1;
    mutable bool unsettled_ = false;
};

}  // namespace engine
