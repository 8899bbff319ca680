// Text laid out again into a kept layout (what the overlay does each frame a text changes) comes
// out exactly as a fresh layout of it, whatever the layout held before, and reuses its storage.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/render/Font.h"

namespace engine_font_test {

using engine::Font;

// One text with the size and wrap width to lay it out at. A maxWidth of 0 sets no limit: the last
// test here expects a text with a space in it to stay on one line at 0.
struct Case {
    const char* name;
    std::string text;
    float pixels;
    float maxWidth;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Floats are compared exactly, since the same text must take the same arithmetic path. The two
// size checks are ASSERTs because they return before the loops would index past the end of a
// shorter b.
void expectSame(const Font::Layout& a, const Font::Layout& b) {
    EXPECT_EQ(a.atlas, b.atlas);
    EXPECT_EQ(a.lineHeight, b.lineHeight);
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.height, b.height);
    ASSERT_EQ(a.lines.size(), b.lines.size());
    for (size_t i = 0; i < a.lines.size(); ++i) {
        EXPECT_EQ(a.lines[i].width, b.lines[i].width) << "line " << i;
        ASSERT_EQ(a.lines[i].quads.size(), b.lines[i].quads.size()) << "line " << i;
        for (size_t k = 0; k < a.lines[i].quads.size(); ++k) {
            const Font::Quad& p = a.lines[i].quads[k];
            const Font::Quad& q = b.lines[i].quads[k];
            EXPECT_TRUE(p.min == q.min && p.max == q.max && p.uvMin == q.uvMin && p.uvMax == q.uvMax)
                << "line " << i << " glyph " << k;
        }
    }
}

class KeptLayout : public testing::TestWithParam<Case> {};

TEST_P(KeptLayout, MatchesAFreshLayoutAfterAnyEarlierText) {
    const Case& c = GetParam();
    Font& font = Font::defaultFont();
    const Font::Layout fresh = font.layout(c.text, c.pixels, c.maxWidth);
    // The earlier texts leave no line, one line or several behind, so the kept layout has to grow
    // for some cases and shrink for others.
    const std::string earlier[] = {"", "SCORE 203.5",
                                   "Four lines\nof help text\nwith a long one that wraps round twice over\nend"};
    for (const std::string& before : earlier) {
        SCOPED_TRACE("after \"" + before + "\"");
        // No case uses 24 pixels together with a width of 160, so a field left over from this
        // layout would show in the comparison.
        Font::Layout kept = font.layout(before, 24.0f, 160.0f);
        font.layout(c.text, c.pixels, c.maxWidth, kept);
        expectSame(kept, fresh);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, KeptLayout,
    testing::Values(Case{"OneLine", "DISTANCE 813.9", 20.0f, 0.0f},
                    Case{"WrapsAtSpaces", "Hold the gas to drive on and pass the traffic both ways", 24.0f, 180.0f},
                    Case{"BreaksTabsAndReturns", "Fuel\r\ncans\trefill\n\nthe tank", 32.0f, 0.0f},
                    Case{"WrappedParagraphs", "first paragraph of words\nsecond one, longer than the width", 16.0f, 90.0f},
                    Case{"Empty", "", 20.0f, 0.0f}, Case{"NoSize", "hidden", 0.0f, 0.0f}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// Both texts are nine characters long, so the second has no need of more room for quads than the
// first.
TEST(KeptLayout, ANewNumberReusesTheLineItHad) {
    Font& font = Font::defaultFont();
    Font::Layout kept = font.layout("SPEED 131", 20.0f);
    // Only the address is compared later; it is not read through, as a reallocation would leave it
    // dangling.
    const Font::Quad* storage = kept.lines.at(0).quads.data();
    font.layout("SPEED 128", 20.0f, 0.0f, kept);
    ASSERT_EQ(kept.lines.size(), 1u);
    EXPECT_EQ(kept.lines[0].quads.data(), storage);
}

}  // namespace engine_font_test
