// A font's glyph atlas is baked at the smallest side that holds its glyphs, found by packing alone;
// it must be the very atlas that baking at each side in turn, 256 up, gives, or every text drawn
// would move by a pixel.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include "engine/render/Font.h"
#include "engine/render/Texture.h"

namespace engine_font_atlas_test {

struct Baked {
    int side = 0;
    std::vector<unsigned char> alpha;
};

// Every glyph the font covers, baked at each side in turn until all fit.
Baked bakeTryingEachSide(const std::vector<unsigned char>& font, int size, int oversample) {
    const int ranges[][2] = {{32, 95}, {160, 96}, {0x2010, 0x35}, {0x20AC, 1}, {0x2190, 4}};
    for (int side = 256; side <= 4096; side *= 2) {
        Baked b{side, std::vector<unsigned char>(static_cast<size_t>(side) * static_cast<size_t>(side), 0)};
        stbtt_pack_context pc;
        if (!stbtt_PackBegin(&pc, b.alpha.data(), side, side, 0, 1, nullptr)) continue;
        stbtt_PackSetOversampling(&pc, static_cast<unsigned>(oversample), 1);
        bool ok = true;
        for (const auto& r : ranges) {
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

TEST(FontAtlasTest, EachSizeIsBakedAsTryingEverySideWouldBakeIt) {
    std::ifstream in(engine::Font::defaultPath(), std::ios::binary);
    const std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(data.empty());
    struct Case {
        const char* name;
        float size;
        int oversample;  // the font's own choice for the size
    };
    const Case cases[] = {
        {"smallest step", 12.0f, 2}, {"last oversampled step", 32.0f, 2},
        {"first plain step", 40.0f, 1}, {"largest step", 128.0f, 1},
    };
    for (const auto& c : cases) {
        engine::Font font(engine::Font::defaultPath());
        const auto atlas = font.layout("A", c.size).atlas;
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

}  // namespace engine_font_atlas_test
