#pragma once

#include <memory>
#include <vector>

#include "engine/render/GlShader.h"
#include "engine/render/RenderTarget.h"

namespace engine {

class PassTimer;
class Vignette;
class PostProcessVolume;
struct RenderStats;

// Turns the HDR scene into the finished picture: the bloom chain (bright pass, downsampling,
// scattered upsampling) when bloom is active, then one full-screen pass that adds the bloom
// and applies the colour adjustments and the vignette that are active.
class PostProcessor {
public:
    PostProcessor();
    ~PostProcessor();
    PostProcessor(const PostProcessor&) = delete;
    PostProcessor& operator=(const PostProcessor&) = delete;

    void apply(const RenderTarget& scene, const RenderTarget& out, const PostProcessVolume* volume, RenderStats& stats,
               PassTimer& timer);
    // False when the volume has no active override: the scene can then be drawn straight into
    // the finished picture, saving a full-screen pass.
    static bool needed(const PostProcessVolume* volume);

private:
    void ensureChain(int width, int height);
    void pass(const RenderTarget& target, RenderStats& stats);
    // How many pixels at each end of a row (or column) of `picture` lie outside the centres of a
    // `grid` texels stretched over it: there, filtering only repeats the outermost texel.
    static int edgePixels(int picture, int grid);
    struct VignetteShape {  // the vignette as the shaders take it
        glm::vec2 center;
        float intensity;
        float smoothness;
        float roundness;
    };
    static VignetteShape vignetteShape(const Vignette& vignette, float weight, const RenderTarget& out);
    static void setVignette(GlShader& shader, const VignetteShape& v);
    // Whether the factor, filtered from a grid of this size, is as good as computed at each pixel.
    static bool vignetteFitsGrid(const VignetteShape& v, int gridWidth, int gridHeight);

    std::unique_ptr<GlShader> prefilter_;
    std::unique_ptr<GlShader> down_;
    std::unique_ptr<GlShader> up_;
    std::unique_ptr<GlShader> upVignette_;  // the last up pass when the vignette is on
    GlShader& composite(int bits);
    std::unique_ptr<GlShader> composites_[32];
    std::vector<std::unique_ptr<RenderTarget>> mips_;
    std::vector<std::unique_ptr<RenderTarget>> ups_;
    int chainWidth_ = 0;
    int chainHeight_ = 0;
    unsigned vao_ = 0;
};

}  // namespace engine
