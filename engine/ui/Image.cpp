/*
 * Picture and fill setters that bump version() only when the stored, already clamped value
 * differs.
 */
#include "engine/ui/Image.h"

#include <algorithm>

namespace engine {

void Image::setSprite(std::string_view name) {
    setLook(sprite_, name);
}

void Image::setFilled(bool on) {
    setLook(filled_, on);
}

void Image::setFillAmount(float amount) {
    setLook(fillAmount_, std::clamp(amount, 0.0f, 1.0f));
}

}  // namespace engine
