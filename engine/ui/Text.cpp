#include "engine/ui/Text.h"

#include <algorithm>

namespace engine {

void Text::setText(std::string_view t) {
    if (t == text_) return;
    text_ = t;
    changed();
}

void Text::setFontSize(int size) {
    size = std::max(1, size);
    if (size == fontSize_) return;
    fontSize_ = size;
    changed();
}

void Text::setAlignment(TextAnchor a) {
    if (a == alignment_) return;
    alignment_ = a;
    changed();
}

void Text::setBold(bool on) {
    if (on == bold_) return;
    bold_ = on;
    changed();
}

void Text::setWrap(bool on) {
    if (on == wrap_) return;
    wrap_ = on;
    changed();
}

float Text::horizontalOf(TextAnchor a) { return static_cast<float>(static_cast<int>(a) % 3) * 0.5f; }

float Text::verticalOf(TextAnchor a) { return static_cast<float>(static_cast<int>(a) / 3) * 0.5f; }

}  // namespace engine
