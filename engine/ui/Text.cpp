#include "engine/ui/Text.h"

#include <algorithm>

namespace engine {

void Text::setText(std::string_view t) {
    setLook(text_, t);
}

void Text::setFontSize(int size) {
    setLook(fontSize_, std::max(1, size));
}

void Text::setAlignment(TextAnchor a) {
    setLook(alignment_, a);
}

void Text::setBold(bool on) {
    setLook(bold_, on);
}

void Text::setWrap(bool on) {
    setLook(wrap_, on);
}

float Text::horizontalOf(TextAnchor a) { return static_cast<float>(static_cast<int>(a) % 3) * 0.5f; }

float Text::verticalOf(TextAnchor a) { return static_cast<float>(static_cast<int>(a) / 3) * 0.5f; }

}  // namespace engine
