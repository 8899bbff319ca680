/*
 * Keeps pictures in main memory as rows of bytes, four to a texel or a single one for coverage,
 * and makes them blank, from ready pixels, from a file or as small generated patterns. The
 * generators go through the blank constructor and then setPixel, while load hands its decoded
 * bytes to the checking constructor. Both constructors raise sizes below 1 to 1 and take a new
 * serial from one shared counter.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include <stb_image.h>
#include <stb_image_write.h>

#include "engine/services/FileSystem.h"

namespace engine {

namespace {
// Raised before it is read, so the first texture gets 1 and 0 is left free; atomic, so textures
// made on different threads get different numbers.
std::atomic<uint64_t> g_textureSerial{0};

uint8_t toByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

Texture::Texture(int width, int height)
    : width_(std::max(1, width)),
      height_(std::max(1, height)),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0),
      serial_(++g_textureSerial) {}

// The pixels are taken as they are: no blank picture is made first only to be thrown away (a large
// font atlas would pay for its size again).
Texture::Texture(int width, int height, std::vector<uint8_t> data, Format format)
    : width_(std::max(1, width)),
      height_(std::max(1, height)),
      format_(format),
      pixels_(std::move(data)),
      serial_(++g_textureSerial) {
    // Reading and writing index by width and height alone, so a short buffer must be refused here.
    // An Rgba picture of 2 by 3 needs 24 bytes. The size was already raised to at least 1 by 1, so
    // empty data throws even for a size of 0.
    if (pixels_.size() != texelCount() * static_cast<size_t>(channels()))
        throw std::invalid_argument("texture pixel data does not match its size");
}

void Texture::setPixel(int x, int y, const glm::vec4& c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    const size_t at = static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x);
    if (format_ == Format::Coverage) {
        pixels_[at] = toByte(c.a);
        return;
    }
    uint8_t* p = &pixels_[at * 4];
    p[0] = toByte(c.r);
    p[1] = toByte(c.g);
    p[2] = toByte(c.b);
    p[3] = toByte(c.a);
}

glm::vec4 Texture::pixel(int x, int y) const {
    // Reads outside the picture give the nearest edge texel, whereas setPixel ignores writes
    // there.
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    const size_t at = static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x);
    if (format_ == Format::Coverage) return glm::vec4(1.0f, 1.0f, 1.0f, pixels_[at] / 255.0f);
    const uint8_t* p = &pixels_[at * 4];
    return glm::vec4(p[0], p[1], p[2], p[3]) / 255.0f;
}

std::shared_ptr<Texture> Texture::solid(const glm::vec4& color) {
    auto t = std::make_shared<Texture>(1, 1);
    t->setPixel(0, 0, color);
    t->filter = Filter::Nearest;
    return t;
}

std::shared_ptr<Texture> Texture::white() {
    // Built once, on the first call, and shared by all callers: a change made through one pointer
    // shows for everyone.
    static const auto t = solid(glm::vec4(1.0f));
    return t;
}

std::shared_ptr<Texture> Texture::black() {
    static const auto t = solid(glm::vec4(0, 0, 0, 1));
    return t;
}

std::shared_ptr<Texture> Texture::softCircle(int size) {
    auto t = std::make_shared<Texture>(size, size);
    const float half = 0.5f * static_cast<float>(size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f - half) / half;
            const float dy = (static_cast<float>(y) + 0.5f - half) / half;
            const float d = std::sqrt(dx * dx + dy * dy);
            const float a = std::clamp(1.0f - d, 0.0f, 1.0f);
            // Smoothstep on the distance from the rim: halfway out gives 0.5, and the corners,
            // beyond distance 1, give 0. The colour stays white even there, so filtering does not
            // darken the edge.
            t->setPixel(x, y, glm::vec4(1, 1, 1, a * a * (3.0f - 2.0f * a)));
        }
    return t;
}

std::shared_ptr<Texture> Texture::checker(int size, int cells, const glm::vec4& a, const glm::vec4& b) {
    auto t = std::make_shared<Texture>(size, size);
    // Whole pixels only: size 10 with 4 cells gives squares of 2, so five fit across. Asking for
    // more cells than pixels gives squares of 1.
    const int cell = std::max(1, size / std::max(1, cells));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) t->setPixel(x, y, ((x / cell + y / cell) % 2) ? b : a);
    t->filter = Filter::Nearest;
    t->wrap = Wrap::Repeat;
    return t;
}

std::shared_ptr<Texture> Texture::load(const std::string& path) {
    int w = 0, h = 0, n = 0;
    stbi_uc* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!data) throw std::runtime_error("cannot read picture " + path + ": " + stbi_failure_reason());
    std::vector<uint8_t> rgba(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(data);
    return std::make_shared<Texture>(w, h, std::move(rgba));
}

bool Texture::writePng(const std::string& path, std::string* error) const {
    std::vector<uint8_t> rgba;
    if (format_ != Format::Rgba) {
        rgba.assign(texelCount() * 4, 255);
        // Coverage becomes the alpha of a white picture, matching what pixel() returns.
        for (size_t i = 0; i < pixels_.size(); ++i) rgba[i * 4 + 3] = pixels_[i];
    }
    const uint8_t* pixels = format_ == Format::Rgba ? pixels_.data() : rgba.data();
    // Encoded in memory and written by us: stb's own file writer does not check its writes, so
    // a full disk would leave a cut-short picture that it calls written.
    std::vector<uint8_t> png;
    // The encoder may hand over its output in several pieces, so each is added to the end.
    const auto append = [](void* to, void* data, int size) {
        auto& out = *static_cast<std::vector<uint8_t>*>(to);
        const auto* bytes = static_cast<const uint8_t*>(data);
        out.insert(out.end(), bytes, bytes + size);
    };
    std::string why;
    if (stbi_write_png_to_func(append, &png, width_, height_, 4, pixels, width_ * 4) == 0) why = "cannot encode the picture";
    else if (FileSystem::current().writeFile(path, png, why)) return true;
    if (error) *error = why;
    return false;
}

}  // namespace engine
