// Textures made from pixel data: the data must fill the picture exactly (sides below one count as
// one, a coverage texel is one byte), and is kept as given; coverage reads as white with it for alpha.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/render/Texture.h"

namespace engine_texture_test {

TEST(Texture, PixelDataMustFillThePictureExactly) {
    using Format = engine::Texture::Format;
    struct Case {
        int width, height;
        size_t bytes;
        Format format;
        bool fits;
    };
    const std::vector<Case> cases = {
        {2, 3, 24, Format::Rgba, true},     {2, 3, 23, Format::Rgba, false},    {2, 3, 28, Format::Rgba, false},
        {0, 0, 4, Format::Rgba, true},      {-5, 2, 8, Format::Rgba, true},     {0, 0, 0, Format::Rgba, false},
        {4, 4, 0, Format::Rgba, false},     {2, 3, 6, Format::Coverage, true},  {2, 3, 24, Format::Coverage, false},
        {0, 0, 1, Format::Coverage, true},  {2, 3, 5, Format::Coverage, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " " << c.bytes << " bytes, "
                                        << (c.format == Format::Rgba ? "rgba" : "coverage"));
        std::vector<uint8_t> data(c.bytes);
        for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 7);
        if (!c.fits) {
            EXPECT_THROW(engine::Texture(c.width, c.height, data, c.format), std::invalid_argument);
            continue;
        }
        const engine::Texture t(c.width, c.height, data, c.format);
        EXPECT_EQ(t.pixels(), data);
        EXPECT_EQ(static_cast<size_t>(t.width()) * static_cast<size_t>(t.height()) * static_cast<size_t>(t.channels()),
                  c.bytes);
    }
}

TEST(Texture, CoverageReadsAsWhiteWithItForAlpha) {
    engine::Texture t(2, 1, {0, 200}, engine::Texture::Format::Coverage);
    EXPECT_EQ(t.pixel(1, 0), glm::vec4(1.0f, 1.0f, 1.0f, 200.0f / 255.0f));
    t.setPixel(0, 0, glm::vec4(0.2f, 0.4f, 0.6f, 1.0f));  // only the alpha is kept
    EXPECT_EQ(t.pixels(), (std::vector<uint8_t>{255, 200}));
    EXPECT_EQ(t.pixel(0, 0), glm::vec4(1.0f));
}

}  // namespace engine_texture_test
