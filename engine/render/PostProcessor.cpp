#include "engine/render/PostProcessor.h"

#include <algorithm>
#include <string>

#include <epoxy/gl.h>

#include "engine/render/Bloom.h"
#include "engine/render/ColorAdjustments.h"
#include "engine/render/PassTimer.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/RenderStats.h"
#include "engine/render/ShaderSources.h"
#include "engine/render/Vignette.h"

namespace engine {

namespace {
constexpr int kMaxBloomLevels = 5;
}

PostProcessor::PostProcessor() { glGenVertexArrays(1, &vao_); }

PostProcessor::~PostProcessor() { glDeleteVertexArrays(1, &vao_); }

GlShader& PostProcessor::composite(int bits) {
    auto& slot = composites_[bits & 15];
    if (!slot) {
        std::string defines;
        if (bits & 1) defines += "#define BLOOM\n";
        if (bits & 2) defines += "#define COLOR\n";
        if (bits & 4) defines += "#define HUE\n";
        if (bits & 8) defines += "#define VIGNETTE\n";
        slot = std::make_unique<GlShader>("composite", shaders::kFullscreenVertex, shaders::kCompositeFragment, defines);
        slot->use();
        slot->set("uScene", 0);
        slot->set("uBloom", 1);
    }
    slot->use();
    return *slot;
}

void PostProcessor::ensureChain(int width, int height) {
    if (width == chainWidth_ && height == chainHeight_ && !mips_.empty()) return;
    mips_.clear();
    ups_.clear();
    chainWidth_ = width;
    chainHeight_ = height;
    // The chain starts at a quarter of the picture: the halo is soft anyway, and a software
    // rasteriser pays for every pixel of every level.
    int w = std::max(1, width / 4), h = std::max(1, height / 4);
    for (int i = 0; i < kMaxBloomLevels; ++i) {
        mips_.push_back(std::make_unique<RenderTarget>(w, h, RenderTarget::Format::Rgba16F, false));
        if (i > 0) ups_.push_back(nullptr);
        if (std::min(w, h) < 16) break;
        w = std::max(1, w / 2);
        h = std::max(1, h / 2);
    }
    // ups_[i] has the size of mips_[i], for i below the smallest level.
    for (size_t i = 0; i + 1 < mips_.size(); ++i)
        ups_[i] = std::make_unique<RenderTarget>(mips_[i]->width(), mips_[i]->height(), RenderTarget::Format::Rgba16F, false);
}

void PostProcessor::pass(const RenderTarget& target, RenderStats& stats) {
    target.bind();
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.drawCalls;
    ++stats.postPasses;
}

bool PostProcessor::needed(const PostProcessVolume* volume) {
    if (!volume || !volume->profile || volume->weight <= 0.0f) return false;
    const VolumeProfile& p = *volume->profile;
    const Bloom* bloom = p.get<Bloom>();
    const Vignette* vignette = p.get<Vignette>();
    const ColorAdjustments* color = p.get<ColorAdjustments>();
    return (bloom && bloom->active && bloom->intensity > 0.0f) || (vignette && vignette->active) || (color && color->active);
}

void PostProcessor::apply(const RenderTarget& scene, const RenderTarget& out, const PostProcessVolume* volume,
                          RenderStats& stats, PassTimer& timer) {
    const VolumeProfile* profile = volume ? volume->profile.get() : nullptr;
    const float weight = volume ? std::clamp(volume->weight, 0.0f, 1.0f) : 0.0f;
    const Bloom* bloom = profile ? profile->get<Bloom>() : nullptr;
    const Vignette* vignette = profile ? profile->get<Vignette>() : nullptr;
    const ColorAdjustments* color = profile ? profile->get<ColorAdjustments>() : nullptr;
    if (bloom && (!bloom->active || bloom->intensity <= 0.0f || weight <= 0.0f)) bloom = nullptr;
    if (vignette && (!vignette->active || weight <= 0.0f)) vignette = nullptr;
    if (color && (!color->active || weight <= 0.0f)) color = nullptr;

    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(vao_);
    glActiveTexture(GL_TEXTURE0);

    const RenderTarget* bloomResult = nullptr;
    if (bloom) {
        ensureChain(scene.width(), scene.height());
        // Built when a frame first blooms: most scenes never do, and each costs the start a link.
        if (!prefilter_) {
            prefilter_ = std::make_unique<GlShader>("bloom prefilter", shaders::kFullscreenVertex, shaders::kBloomPrefilterFragment);
            down_ = std::make_unique<GlShader>("bloom down", shaders::kFullscreenVertex, shaders::kBloomDownFragment);
            up_ = std::make_unique<GlShader>("bloom up", shaders::kFullscreenVertex, shaders::kBloomUpFragment);
        }
        prefilter_->use();
        prefilter_->set("uSource", 0);
        prefilter_->set("uThreshold", std::max(0.0f, bloom->threshold));
        prefilter_->set("uKnee", std::max(1e-4f, bloom->threshold * 0.5f));
        prefilter_->set("uTexel", glm::vec2(1.0f / static_cast<float>(scene.width()), 1.0f / static_cast<float>(scene.height())));
        glBindTexture(GL_TEXTURE_2D, scene.colorTexture());
        pass(*mips_[0], stats);

        down_->use();
        down_->set("uSource", 0);
        for (size_t i = 1; i < mips_.size(); ++i) {
            const RenderTarget& src = *mips_[i - 1];
            down_->set("uTexel", glm::vec2(1.0f / static_cast<float>(src.width()), 1.0f / static_cast<float>(src.height())));
            glBindTexture(GL_TEXTURE_2D, src.colorTexture());
            pass(*mips_[i], stats);
        }

        up_->use();
        up_->set("uHigh", 0);
        up_->set("uLow", 1);
        up_->set("uScatter", std::clamp(0.05f + 0.9f * bloom->scatter, 0.0f, 1.0f));
        const RenderTarget* low = mips_.back().get();
        for (size_t k = ups_.size(); k-- > 0;) {
            up_->set("uLowTexel", glm::vec2(1.0f / static_cast<float>(low->width()), 1.0f / static_cast<float>(low->height())));
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, mips_[k]->colorTexture());
            glActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_2D, low->colorTexture());
            pass(*ups_[k], stats);
            low = ups_[k].get();
        }
        glActiveTexture(GL_TEXTURE0);
        bloomResult = low;
        timer.lap(stats.ms.bloom);
    }

    const bool hue = color && color->hueShift * weight != 0.0f;
    GlShader& comp = composite((bloom ? 1 : 0) | (color ? 2 : 0) | (hue ? 4 : 0) | (vignette ? 8 : 0));
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, bloomResult ? bloomResult->colorTexture() : scene.colorTexture());
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, scene.colorTexture());
    if (bloom) comp.set("uBloomColor", bloom->tint * bloom->intensity * weight);
    if (color) {
        comp.set("uExposure", color->postExposure * weight);
        comp.set("uContrast", color->contrast * weight);
        comp.set("uColorFilter", glm::mix(glm::vec3(1.0f), color->colorFilter, weight));
        comp.set("uHueShift", color->hueShift * weight);
        comp.set("uSaturation", color->saturation * weight);
    }
    if (vignette) {
        const float aspect = static_cast<float>(out.width()) / static_cast<float>(std::max(1, out.height()));
        comp.set("uVignetteColor", vignette->color);
        comp.set("uVignetteCenter", vignette->center);
        comp.set("uVignetteIntensity", std::clamp(vignette->intensity, 0.0f, 1.0f) * 3.0f * weight);
        comp.set("uVignetteSmoothness", std::max(0.01f, std::clamp(vignette->smoothness, 0.0f, 1.0f) * 5.0f));
        comp.set("uVignetteRoundness", vignette->rounded ? aspect : 1.0f);
    }
    pass(out, stats);
    glBindVertexArray(0);
    timer.lap(stats.ms.composite);
}

}  // namespace engine
