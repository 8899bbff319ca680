#pragma once

#include <string>
#include <string_view>

#include "engine/ui/Graphic.h"

namespace engine {

// A rectangle filled with a picture tinted by the colour (plain colour when no picture).
// The picture is named: the renderer resolves the name (a file under the data folder or a
// picture made by content code). When filled is set, only the left fillAmount share of the
// rectangle is drawn (a bar that empties toward the left); the picture is cut, not squeezed.
class Image : public Graphic {
public:
    Image() : Graphic(glm::vec4(1.0f)) {}

    const std::string& sprite() const { return sprite_; }
    void setSprite(std::string_view name);
    bool filled() const { return filled_; }
    void setFilled(bool on);
    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float amount);  // clamped to 0..1

private:
    std::string sprite_;
    bool filled_ = false;
    float fillAmount_ = 1.0f;
};

}  // namespace engine
