#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

// A picture in memory, row 0 at the top: RGBA, or coverage alone (one byte a texel, read as white with that
// alpha: a font atlas, a quarter of the memory and of the upload). Textures never touch the GPU themselves: the
// renderer uploads them when first drawn and again after markChanged(), so they can be made and edited headless.
class Texture {
public:
    enum class Filter { Nearest, Linear };
    enum class Wrap { Clamp, Repeat };
    enum class Format { Rgba, Coverage };

    Texture(int width, int height);  // transparent black
    // Throws std::invalid_argument when the data does not fill the picture exactly.
    Texture(int width, int height, std::vector<uint8_t> data, Format format = Format::Rgba);

    int width() const { return width_; }
    int height() const { return height_; }
    Format format() const { return format_; }
    int channels() const { return format_ == Format::Rgba ? 4 : 1; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    std::vector<uint8_t>& editPixels() { return pixels_; }  // call markChanged() afterwards
    void setPixel(int x, int y, const glm::vec4& color);
    glm::vec4 pixel(int x, int y) const;

    Filter filter = Filter::Linear;
    Wrap wrap = Wrap::Clamp;
    bool mipmaps = false;

    uint64_t serial() const { return serial_; }
    uint64_t version() const { return version_; }
    void markChanged() { ++version_; }

    static std::shared_ptr<Texture> solid(const glm::vec4& color);
    static std::shared_ptr<Texture> white();
    static std::shared_ptr<Texture> black();
    // Bright in the middle, fading to clear at the edge: the default particle sprite.
    static std::shared_ptr<Texture> softCircle(int size = 64);
    static std::shared_ptr<Texture> checker(int size, int cells, const glm::vec4& a, const glm::vec4& b);
    // PNG, JPEG, ...; throws std::runtime_error when the file cannot be read.
    static std::shared_ptr<Texture> load(const std::string& path);
    // Writes the picture as a PNG (row 0 at the top); false, with the reason in error, when the
    // file cannot be written whole.
    bool writePng(const std::string& path, std::string* error = nullptr) const;

private:
    size_t texelCount() const { return static_cast<size_t>(width_) * static_cast<size_t>(height_); }

    int width_;
    int height_;
    Format format_ = Format::Rgba;
    std::vector<uint8_t> pixels_;
    uint64_t serial_;
    uint64_t version_ = 1;
};

}  // namespace engine
