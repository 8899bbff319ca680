#include "engine/ui/Image.h"

#include <algorithm>

namespace engine {

void Image::setSprite(std::string_view name) {
    if (name == sprite_) return;
    sprite_ = name;
    changed();
}

void Image::setFilled(bool on) {
    if (on == filled_) return;
    filled_ = on;
    changed();
}

void Image::setFillAmount(float amount) {
    const float a = std::clamp(amount, 0.0f, 1.0f);
    if (a == fillAmount_) return;
    fillAmount_ = a;
    changed();
}

}  // namespace engine
