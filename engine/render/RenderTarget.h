#pragma once

namespace engine {

// An off-screen framebuffer: one colour texture (8-bit, half-float or packed float) and optionally a depth
// buffer. Needs a current context.
class RenderTarget {
public:
    enum class Format { Rgba8, Rgba16F, R11G11B10F };  // the last: HDR colour without alpha

    RenderTarget(int width, int height, Format format, bool depth);
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    unsigned framebuffer() const { return fbo_; }
    unsigned colorTexture() const { return color_; }
    void bind() const;  // as the draw target, with a viewport of its size

private:
    int width_;
    int height_;
    unsigned fbo_ = 0;
    unsigned color_ = 0;
    unsigned depth_ = 0;
};

}  // namespace engine
