/*
 * Resolves anchors, pivot and offsets into rectangles, first in canvas units with y up, then in
 * screen pixels with y down. canvasRectOf climbs to the root canvas, and each level on the way
 * back is fitted into its parent's rectangle by rectIn. Nothing is cached here, so every query
 * repeats the climb. Setters bump the shared epoch even when the value is unchanged.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Screen.h"

namespace engine {

void RectTransform::setAnchorMin(glm::vec2 v) {
    anchorMin_ = v;
    ++epoch_;
}
void RectTransform::setAnchorMax(glm::vec2 v) {
    anchorMax_ = v;
    ++epoch_;
}
void RectTransform::setAnchors(glm::vec2 min, glm::vec2 max) {
    anchorMin_ = min;
    anchorMax_ = max;
    ++epoch_;
}
void RectTransform::setPivot(glm::vec2 v) {
    pivot_ = v;
    ++epoch_;
}
void RectTransform::setAnchoredPosition(glm::vec2 v) {
    anchoredPosition_ = v;
    ++epoch_;
}
void RectTransform::setSizeDelta(glm::vec2 v) {
    sizeDelta_ = v;
    ++epoch_;
}

void RectTransform::place(glm::vec2 anchor, glm::vec2 position, glm::vec2 size) { place(anchor, anchor, position, size); }

void RectTransform::place(glm::vec2 anchor, glm::vec2 pivot, glm::vec2 position, glm::vec2 size) {
    anchorMin_ = anchorMax_ = anchor;
    pivot_ = pivot;
    anchoredPosition_ = position;
    sizeDelta_ = size;
    ++epoch_;
}

void RectTransform::stretch(float left, float bottom, float right, float top) {
    anchorMin_ = {0.0f, 0.0f};
    anchorMax_ = {1.0f, 1.0f};
    pivot_ = {0.5f, 0.5f};
    // With left 10 and right 30 in a parent 200 wide, sizeDelta.x is -40 and the offset -10;
    // rectIn then gives width 160 from x = 10 to 170.
    sizeDelta_ = {-(left + right), -(bottom + top)};
    anchoredPosition_ = {(left - right) * 0.5f, (bottom - top) * 0.5f};
    ++epoch_;
}

Rect RectTransform::rectIn(const Rect& parent) const {
    const glm::vec2 pmin = parent.min();
    const glm::vec2 psize = parent.size();
    const glm::vec2 boxMin = pmin + anchorMin_ * psize;
    const glm::vec2 boxSize = (anchorMax_ - anchorMin_) * psize;
    const glm::vec2 size = boxSize + sizeDelta_;
    // The pivot counts twice: as a fraction of the anchor box here, and of the widget's own size
    // below.
    const glm::vec2 pivotAt = boxMin + boxSize * pivot_ + anchoredPosition_;
    const glm::vec2 min = pivotAt - size * pivot_;
    return {min.x, min.y, size.x, size.y};
}

Rect RectTransform::rectOfIn(const GameObject& obj, const Rect& parent) {
    if (auto* rt = obj.getComponent<RectTransform>()) return rt->rectIn(parent);
    return parent;
}

Canvas* RectTransform::canvasOf(const GameObject& obj) {
    Canvas* found = nullptr;
    // No early exit: a later hit overwrites an earlier one, so the outermost canvas wins over
    // nested ones.
    for (const GameObject* o = &obj; o; o = o->parent())
        if (auto* c = o->getComponent<Canvas>()) found = c;
    return found;
}

Rect RectTransform::canvasRectOf(const GameObject& obj) {
    // Ends the recursion; a nested canvas falls through and is laid out like an ordinary widget.
    if (auto* c = obj.getComponent<Canvas>(); c && c->isRootCanvas()) {
        const glm::vec2 s = c->size();
        return {0.0f, 0.0f, s.x, s.y};
    }
    Rect parent;
    if (obj.parent()) {
        parent = canvasRectOf(*obj.parent());
    } else {
        // Not under any canvas: lay out on the screen at one unit per pixel.
        parent = {0.0f, 0.0f, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    }
    return rectOfIn(obj, parent);
}

Rect RectTransform::screenRectOf(const GameObject& obj) {
    const Rect r = canvasRectOf(obj);
    const Canvas* c = canvasOf(obj);
    const float s = c ? c->scaleFactor() : 1.0f;
    const float h = static_cast<float>(Screen::height());
    // The flip starts from the upper edge, y + height: at scale 1 on a 720-pixel screen, y 0 and
    // height 100 give top 620.
    return {r.x * s, h - (r.y + r.height) * s, r.width * s, r.height * s};
}

Rect RectTransform::canvasRect() const { return canvasRectOf(gameObject()); }

Rect RectTransform::screenRect() const { return screenRectOf(gameObject()); }

}  // namespace engine
