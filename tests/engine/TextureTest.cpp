// Textures made from pixel data: the data must fill the picture exactly (sides below one count as
// one), and is kept as given.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/render/Texture.h"

namespace engine_texture_test {

TEST(Texture, PixelDataMustFillThePictureExactly) {
    struct Case {
        int width, height;
        size_t bytes;
        bool fits;
    };
    const std::vector<Case> cases = {
        {2, 3, 24, true}, {2, 3, 23, false}, {2, 3, 28, false}, {0, 0, 4, true},
        {-5, 2, 8, true}, {0, 0, 0, false},  {4, 4, 0, false},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> data(c.bytes);
        for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 7);
        if (!c.fits) {
            EXPECT_THROW(engine::Texture(c.width, c.height, data), std::invalid_argument) << c.width << "x" << c.height;
            continue;
        }
        const engine::Texture t(c.width, c.height, data);
        EXPECT_EQ(t.pixels(), data) << c.width << "x" << c.height;
        EXPECT_EQ(static_cast<size_t>(t.width()) * static_cast<size_t>(t.height()) * 4, c.bytes);
    }
}

}  // namespace engine_texture_test
