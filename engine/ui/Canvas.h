#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/Rect.h"

namespace engine {

// The root of a widget tree. Widgets are laid out in a reference frame (1280×720 by default)
// that is scaled to the screen: the scale factor blends the width and height ratios
// geometrically by matchWidthOrHeight (0 = follow the width, 1 = follow the height, 0.5 =
// between), and the frame is widened or heightened to cover the whole screen, so edge-anchored
// widgets stay at the screen's edges on any aspect ratio. In the Expand mode the scale is the
// smaller of the two ratios instead, so the frame always holds the whole reference frame: a
// layout made for 1280×720 never runs off a narrow (4:3, portrait) or a short (21:9) screen.
//
// Canvases draw in sortingOrder (lower first), ties by creation order; inside a canvas,
// widgets draw in hierarchy order (depth first, parents before children, earlier siblings
// first), and the widget drawn last is the topmost for pointers. A Canvas below another
// Canvas is just part of the outer one's tree.
class Canvas : public Component {
public:
    enum class ScreenMatch { WidthOrHeight, Expand };

    glm::vec2 referenceResolution() const { return reference_; }
    void setReferenceResolution(glm::vec2 r);
    float matchWidthOrHeight() const { return match_; }
    void setMatchWidthOrHeight(float m);
    ScreenMatch screenMatch() const { return screenMatch_; }
    void setScreenMatch(ScreenMatch mode) { screenMatch_ = mode; }
    int sortingOrder() const { return sortingOrder_; }
    void setSortingOrder(int order) { sortingOrder_ = order; }

    // Screen pixels per layout unit.
    float scaleFactor() const;
    // The frame in layout units (covers the whole screen): reference-sized at the reference
    // aspect ratio.
    glm::vec2 size() const;
    // True unless another Canvas sits above this one.
    bool isRootCanvas() const;

    void onEnable() override;
    void onDisable() override;

private:
    glm::vec2 reference_{1280.0f, 720.0f};
    float match_ = 0.5f;
    ScreenMatch screenMatch_ = ScreenMatch::WidthOrHeight;
    int sortingOrder_ = 0;
};

}  // namespace engine
