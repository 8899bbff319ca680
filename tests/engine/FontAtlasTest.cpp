// A font's glyph atlas is laid out at the smallest side that holds its glyphs, found by packing alone,
// and a glyph is drawn into it only when a text first uses it. Every glyph drawn must come out as
// baking all of them at each side in turn, 256 up, gives it, or every text drawn would move by a pixel
// or lose its edges.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include "engine/render/Font.h"
#include "engine/render/Texture.h"

namespace engine_font_atlas_test {

constexpr int kRanges[][2] = {{32, 95}, {160, 96}, {0x2010, 0x35}, {0x20AC, 1}, {0x2190, 4}};

struct Baked {
    int side = 0;
    std::vector<unsigned char> alpha;
};

std::vector<unsigned char> fontData() {
    std::ifstream in(engine::Font::defaultPath(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every glyph the font covers, baked at each side in turn until all fit.
Baked bakeTryingEachSide(const std::vector<unsigned char>& font, int size, int oversample) {
    for (int side = 256; side <= 4096; side *= 2) {
        Baked b{side, std::vector<unsigned char>(static_cast<size_t>(side) * static_cast<size_t>(side), 0)};
        stbtt_pack_context pc;
        if (!stbtt_PackBegin(&pc, b.alpha.data(), side, side, 0, 1, nullptr)) continue;
        stbtt_PackSetOversampling(&pc, static_cast<unsigned>(oversample), 1);
        bool ok = true;
        for (const auto& r : kRanges) {
            std::vector<stbtt_packedchar> chars(static_cast<size_t>(r[1]));
            if (!stbtt_PackFontRange(&pc, font.data(), 0, STBTT_POINT_SIZE(static_cast<float>(size)), r[0], r[1],
                                     chars.data())) {
                ok = false;
                break;
            }
        }
        stbtt_PackEnd(&pc);
        if (ok) return b;
    }
    return {};
}

void appendUtf8(std::string& s, uint32_t cp) {
    if (cp < 0x80) {
        s += static_cast<char>(cp);
    } else if (cp < 0x800) {
        s += static_cast<char>(0xC0 | (cp >> 6));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        s += static_cast<char>(0xE0 | (cp >> 12));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

struct Size {
    const char* name;
    float size;
    int oversample;  // the font's own choice for the size
};
const Size kSizes[] = {
    {"smallest step", 12.0f, 2}, {"last oversampled step", 32.0f, 2},
    {"first plain step", 40.0f, 1}, {"largest step", 128.0f, 1},
};

TEST(FontAtlasTest, EveryGlyphUsedIsBakedAsTryingEverySideWouldBakeIt) {
    const std::vector<unsigned char> data = fontData();
    ASSERT_FALSE(data.empty());
    std::string every;
    for (const auto& r : kRanges)
        for (int k = 0; k < r[1]; ++k) appendUtf8(every, static_cast<uint32_t>(r[0] + k));
    for (const auto& c : kSizes) {
        engine::Font font(engine::Font::defaultPath());
        const auto atlas = font.layout(every, c.size).atlas;
        ASSERT_NE(atlas, nullptr) << c.name;
        const Baked expected = bakeTryingEachSide(data, static_cast<int>(c.size), c.oversample);
        ASSERT_EQ(atlas->width(), expected.side) << c.name;
        ASSERT_EQ(atlas->format(), engine::Texture::Format::Coverage) << c.name;
        const std::vector<uint8_t>& coverage = atlas->pixels();
        ASSERT_EQ(coverage.size(), expected.alpha.size()) << c.name;
        size_t differing = 0;
        for (size_t i = 0; i < expected.alpha.size(); ++i) differing += coverage[i] != expected.alpha[i];
        EXPECT_EQ(differing, 0u) << c.name;
    }
}

// Texts laid out one after another at one size: each later text draws its new glyphs beside the
// earlier ones, and every glyph shown reads, with the texel round it that filtering reaches, what
// the full bake holds there.
TEST(FontAtlasTest, GlyphsDrawnOneTextAfterAnotherReadAsTheFullBake) {
    const std::vector<unsigned char> data = fontData();
    ASSERT_FALSE(data.empty());
    struct Case {
        const char* name;
        int size;  // index into kSizes
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {"one glyph", 0, {"A"}},
        {"a display's texts", 2, {"SCORE", "0.2", "HIGH SPEED", "KM/H"}},
        {"countdown digits", 3, {"3", "2", "1", "GO!"}},
        {"beyond ASCII, and a code point the ranges lack", 1, {"\xE2\x82\xAC 5", "\xE2\x80\x94", "\xE2\x98\x83 x"}},
    };
    for (const auto& c : cases) {
        const Size& sz = kSizes[c.size];
        engine::Font font(engine::Font::defaultPath());
        const Baked expected = bakeTryingEachSide(data, static_cast<int>(sz.size), sz.oversample);
        std::vector<engine::Font::Layout> layouts;
        for (const std::string& t : c.texts) layouts.push_back(font.layout(t, sz.size));
        const auto& atlas = layouts.back().atlas;
        ASSERT_NE(atlas, nullptr) << c.name;
        ASSERT_EQ(atlas->width(), expected.side) << c.name;
        const int side = expected.side;
        size_t glyphs = 0, differing = 0;
        for (const auto& l : layouts) {
            EXPECT_EQ(l.atlas, atlas) << c.name;
            for (const auto& line : l.lines)
                for (const auto& q : line.quads) {
                    ++glyphs;
                    const int x0 = std::max(0, static_cast<int>(std::lround(q.uvMin.x * side)) - 1);
                    const int y0 = std::max(0, static_cast<int>(std::lround(q.uvMin.y * side)) - 1);
                    const int x1 = std::min(side, static_cast<int>(std::lround(q.uvMax.x * side)) + 1);
                    const int y1 = std::min(side, static_cast<int>(std::lround(q.uvMax.y * side)) + 1);
                    for (int y = y0; y < y1; ++y)
                        for (int x = x0; x < x1; ++x) {
                            const size_t at = static_cast<size_t>(y) * static_cast<size_t>(side) + static_cast<size_t>(x);
                            differing += atlas->pixels()[at] != expected.alpha[at];
                        }
                }
        }
        EXPECT_GT(glyphs, 0u) << c.name;
        EXPECT_EQ(differing, 0u) << c.name;
    }
}

// The renderer uploads an atlas again only when its version moves: a text with a glyph not drawn
// before must move it, a text of glyphs already drawn must not (a re-upload each frame).
TEST(FontAtlasTest, AtlasChangesOnlyWhenATextDrawsNewGlyphs) {
    struct Step {
        const char* text;
        bool changes;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"digits of a counter", {{"10", true}, {"01", false}, {"12", true}, {"2110", false}}},
        {"a code point the ranges lack shows '?'", {{"?", true}, {"\xE2\x98\x83", false}, {"\xE2\x98\x83!", true}}},
        {"spaces and breaks alone", {{"A B", true}, {"B\nA", false}, {"  ", false}}},
    };
    for (const auto& c : cases) {
        engine::Font font(engine::Font::defaultPath());
        uint64_t version = 0;
        for (const Step& s : c.steps) {
            const auto atlas = font.layout(s.text, 24.0f).atlas;
            ASSERT_NE(atlas, nullptr) << c.name;
            if (version != 0) {
                EXPECT_EQ(atlas->version() != version, s.changes) << c.name << ": " << s.text;
            }
            version = atlas->version();
        }
    }
}

}  // namespace engine_font_atlas_test
