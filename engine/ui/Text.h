#pragma once

#include <string>
#include <string_view>

#include "engine/ui/Graphic.h"

namespace engine {

// Where a text sits in its rectangle.
enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

// A text label: UTF-8 text in one font (DejaVu Sans), size in layout units (scaled with the
// canvas), colour, alignment in its rectangle, and whether long lines wrap at the rectangle's
// width (otherwise they run over).
class Text : public Graphic {
public:
    Text() : Graphic(glm::vec4(0.196f, 0.196f, 0.196f, 1.0f)) {}

    const std::string& text() const {
        if (unsettled()) settle();
        return text_;
    }
    void setText(std::string_view t);
    // For labels a scene may leave out: sets the text of the label there is, if any.
    static void setTextOf(Text* label, std::string_view t) {
        if (label) label->setText(t);
    }
    // The text NumberFormat::fixed(value, decimals) writes now; written out when the text (or
    // the look's version) is next read, so a label nobody reads between two figures formats
    // neither.
    void setNumber(double value, int decimals);
    static void setNumberOf(Text* label, double value, int decimals) {
        if (label) label->setNumber(value, decimals);
    }
    int fontSize() const { return fontSize_; }
    void setFontSize(int size);
    TextAnchor alignment() const { return alignment_; }
    void setAlignment(TextAnchor a);
    bool bold() const { return bold_; }
    void setBold(bool on);
    bool wrap() const { return wrap_; }
    void setWrap(bool on);

    // Horizontal and vertical placement of the alignment: 0 = left/top, 0.5 = centre,
    // 1 = right/bottom.
    static float horizontalOf(TextAnchor a);
    static float verticalOf(TextAnchor a);

private:
    void settle() const override;

    mutable std::string text_;
    // The figure waiting to be written, and the decimal separator of its time.
    double number_ = 0.0;
    int decimals_ = 0;
    char separator_ = '.';
    int fontSize_ = 14;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    bool bold_ = false;
    bool wrap_ = true;
};

}  // namespace engine
