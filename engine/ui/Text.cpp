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
    std::string t = NumberFormat::fixed(number_, decimals_);
    // Written with the separator of the time it was set (tests switch it), the only character of
    // the figure that is neither a digit nor a sign.
    if (const char now = NumberFormat::decimalSeparator(); now != separator_) std::replace(t.begin(), t.end(), now, separator_);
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
