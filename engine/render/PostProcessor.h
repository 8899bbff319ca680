#pragma once

#include <memory>
#include <vector>

#include "engine/render/GlShader.h"
#include "engine/render/RenderTarget.h"

namespace engine {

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

    void apply(const RenderTarget& scene, const RenderTarget& out, const PostProcessVolume* volume, RenderStats& stats);

private:
    void ensureChain(int width, int height);
    void pass(const RenderTarget& target, RenderStats& stats);

    std::unique_ptr<GlShader> prefilter_;
    std::unique_ptr<GlShader> down_;
    std::unique_ptr<GlShader> up_;
    std::unique_ptr<GlShader> composite_;
    std::vector<std::unique_ptr<RenderTarget>> mips_;
    std::vector<std::unique_ptr<RenderTarget>> ups_;
    int chainWidth_ = 0;
    int chainHeight_ = 0;
    unsigned vao_ = 0;
};

}  // namespace engine
