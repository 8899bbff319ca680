#pragma once

#include <memory>
#include <vector>

#include "engine/render/GlShader.h"
#include "engine/render/RenderTarget.h"

namespace engine {

class PassTimer;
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

    std::unique_ptr<GlShader> prefilter_;
    std::unique_ptr<GlShader> down_;
    std::unique_ptr<GlShader> up_;
    GlShader& composite(int bits);
    std::unique_ptr<GlShader> composites_[16];
    std::vector<std::unique_ptr<RenderTarget>> mips_;
    std::vector<std::unique_ptr<RenderTarget>> ups_;
    int chainWidth_ = 0;
    int chainHeight_ = 0;
    unsigned vao_ = 0;
};

}  // namespace engine
