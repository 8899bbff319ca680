#include "engine/ui/Text.h"

#include <algorithm>
#include <utility>

#include "engine/core/NumberFormat.h"

namespace engine {

void Text::setText(std::string_view t) {
    settled(false);  // a figure still waiting is replaced unseen
    setLook(text_, t);
}

void Text::setNumber(double value, int decimals) {
    // A figure still waiting is replaced unseen: the look changes only if the text read next
    // differs from the text read last.
    number_ = value;
    decimals_ = decimals;
    separator_ = NumberFormat::decimalSeparator();
    unsettle();
}

void Text::settle() const {
    // Written with the separator of the time it was set (tests switch it).
    std::string t = NumberFormat::fixed(number_, decimals_, separator_);
    const bool differs = t != text_;
    if (differs) text_ = std::move(t);
    settled(differs);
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
