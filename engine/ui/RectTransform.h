#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/Rect.h"

namespace engine {

class Canvas;
class GameObject;

// The 2D layout of a widget inside its parent's rectangle, with the usual anchor model:
// - anchorMin/anchorMax: corners of the anchor box as fractions of the parent rectangle,
//   (0,0) = the parent's bottom-left, (1,1) = its top-right (layout units have y up);
// - sizeDelta: the widget's size minus the anchor box's size (with equal anchors simply its size);
// - pivot: the point of the widget (fractions of its own size) that anchoredPosition places;
// - anchoredPosition: the pivot's offset from the anchor box's pivot-weighted point.
// Units are the canvas's reference units (1280×720 at the reference resolution).
//
// The parent rectangle is that of the nearest ancestor with a RectTransform, or the canvas's
// whole frame for widgets directly under the Canvas object. Objects without a RectTransform
// under a canvas take their parent's rectangle whole (stretched).
class RectTransform : public Component {
public:
    glm::vec2 anchorMin() const { return anchorMin_; }
    glm::vec2 anchorMax() const { return anchorMax_; }
    glm::vec2 pivot() const { return pivot_; }
    glm::vec2 anchoredPosition() const { return anchoredPosition_; }
    glm::vec2 sizeDelta() const { return sizeDelta_; }
    void setAnchorMin(glm::vec2 v);
    void setAnchorMax(glm::vec2 v);
    void setAnchors(glm::vec2 min, glm::vec2 max);
    void setPivot(glm::vec2 v);
    void setAnchoredPosition(glm::vec2 v);
    void setSizeDelta(glm::vec2 v);

    // Shorthands for builders.
    // Fixed size at an anchor point (anchorMin = anchorMax = anchor; pivot = anchor too unless
    // given), offset by position.
    void place(glm::vec2 anchor, glm::vec2 position, glm::vec2 size);
    void place(glm::vec2 anchor, glm::vec2 pivot, glm::vec2 position, glm::vec2 size);
    // Fill the parent rectangle, inset by the margins (left, bottom, right, top), in units.
    void stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);

    // The rectangle in the canvas's layout units, origin at the canvas's bottom-left, y up.
    Rect canvasRect() const;
    // The rectangle this layout gives inside a parent rectangle (layout units, y up); lets a
    // tree walk compute every rectangle top-down.
    Rect rectIn(const Rect& parent) const;
    // The rectangle on screen in pixels, origin top-left, y down.
    Rect screenRect() const;

    // The same for any object under a canvas, with or without a RectTransform of its own.
    static Rect canvasRectOf(const GameObject& obj);
    static Rect screenRectOf(const GameObject& obj);
    // The same top-down: the rectangle of obj inside its parent's rectangle.
    static Rect rectOfIn(const GameObject& obj, const Rect& parent);
    // The canvas the object is laid out in (the outermost Canvas on it or above it), or nullptr.
    static Canvas* canvasOf(const GameObject& obj);

    // Bumped by every layout change of any RectTransform, so a renderer can cache layouts.
    static uint64_t layoutEpoch() { return epoch_; }

private:
    glm::vec2 anchorMin_{0.5f, 0.5f};
    glm::vec2 anchorMax_{0.5f, 0.5f};
    glm::vec2 pivot_{0.5f, 0.5f};
    glm::vec2 anchoredPosition_{0.0f, 0.0f};
    glm::vec2 sizeDelta_{100.0f, 100.0f};
    static inline uint64_t epoch_ = 1;
};

}  // namespace engine
