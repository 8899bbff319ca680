/*
 * Runs the picture through a series of full-screen draws, each reading textures and writing one
 * RenderTarget. apply() drives it: it drops the overrides that have no effect, fills mips_ from
 * large to small, blends them back up through ups_, then composites onto the output. Shaders and
 * chain targets are made on first use and kept, so later frames of the same size and effects build
 * nothing. The vignette factor may be computed in the last upsampling pass, at the bloom's lower
 * resolution, which leaves the composite to work it out only along the picture's edge.
 */
#include "engine/render/PostProcessor.h"

#include <algorithm>
#include <cmath>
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

// The vertex array stays empty: the full-screen triangle takes no attributes, but a core profile
// refuses to draw with none bound. Needs a current GL context, as does the destructor.
PostProcessor::PostProcessor() { glGenVertexArrays(1, &vao_); }

PostProcessor::~PostProcessor() { glDeleteVertexArrays(1, &vao_); }

// Returns the composite program for a set of effects, already in use. Each bit adds one define, so
// bloom plus vignette is 1 | 8 = 9, and 25 when the vignette factor comes with the bloom. The mask
// keeps the index inside the 32 slots.
GlShader& PostProcessor::composite(int bits) {
    auto& slot = composites_[bits & 31];
    if (!slot) {
        std::string defines;
        if (bits & 1) defines += "#define BLOOM\n";
        if (bits & 2) defines += "#define COLOR\n";
        if (bits & 4) defines += "#define HUE\n";
        if (bits & 8) defines += "#define VIGNETTE\n";
        if (bits & 16) defines += "#define VIGNETTE_IN_BLOOM\n";
        slot = std::make_unique<GlShader>("composite", shaders::kFullscreenVertex,
                                          std::string(shaders::kVignetteFactor) + shaders::kCompositeFragment, defines);
        slot->use();
        // Sampler units are stored in the program, so setting them once after linking is enough.
        slot->set("uScene", 0);
        slot->set("uBloom", 1);
    }
    slot->use();
    return *slot;
}

// Called for every frame that blooms, and returns at once while the size holds. A 1280x720 scene
// gives mips of 320x180, 160x90, 80x45, 40x22 and 20x11, with four ups_ above the smallest.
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
        // A placeholder, filled below, that keeps ups_ one shorter than mips_.
        if (i > 0) ups_.push_back(nullptr);
        // Tested after the push, so even a tiny scene gets mips_[0]. With a side under 64 pixels
        // that is the only level, and ups_ stays empty.
        if (std::min(w, h) < 16) break;
        w = std::max(1, w / 2);
        h = std::max(1, h / 2);
    }
    // ups_[i] has the size of mips_[i], for i below the smallest level.
    for (size_t i = 0; i + 1 < mips_.size(); ++i)
        ups_[i] = std::make_unique<RenderTarget>(mips_[i]->width(), mips_[i]->height(), RenderTarget::Format::Rgba16F, false);
}

// Brings the settings into the shaders' ranges: intensity 0 to 3 and faded by the weight,
// smoothness 0.01 to 5. A rounded vignette scales horizontal distance by the aspect, 1.78 at
// 1280x720, so that it is a circle on screen.
PostProcessor::VignetteShape PostProcessor::vignetteShape(const Vignette& vignette, float weight, const RenderTarget& out) {
    const float aspect = static_cast<float>(out.width()) / static_cast<float>(std::max(1, out.height()));
    return {vignette.center, std::clamp(vignette.intensity, 0.0f, 1.0f) * 3.0f * weight,
            std::max(0.01f, std::clamp(vignette.smoothness, 0.0f, 1.0f) * 5.0f), vignette.rounded ? aspect : 1.0f};
}

void PostProcessor::setVignette(GlShader& shader, const VignetteShape& v) {
    shader.set("uVignetteCenter", v.center);
    shader.set("uVignetteIntensity", v.intensity);
    shader.set("uVignetteSmoothness", v.smoothness);
    shader.set("uVignetteRoundness", v.roundness);
}

bool PostProcessor::vignetteFitsGrid(const VignetteShape& v, int gridWidth, int gridHeight) {
    // Filtered from a grid of 160x90 or finer, the factor stays within a tenth of an 8-bit step as
    // long as it keeps clear of zero: there a low power turns steep and a high one bends sharply.
    if (gridWidth < 160 || gridHeight < 90) return false;
    // Distance from the centre to the farther edge on each axis, so the test below is for the
    // worst corner. A centred, unrounded vignette of intensity 0.9 gives 0.45 twice and leaves
    // 0.595, which passes; at 1.5 the result is -0.125 and it fails.
    const float dx = std::max(std::abs(v.center.x), std::abs(1.0f - v.center.x)) * v.intensity * v.roundness;
    const float dy = std::max(std::abs(v.center.y), std::abs(1.0f - v.center.y)) * v.intensity;
    return 1.0f - dx * dx - dy * dy >= 0.25f;
}

int PostProcessor::edgePixels(int picture, int grid) {
    // Pixel p's centre lies before the first texel centre when (p + 0.5) / picture < 0.5 / grid.
    const double x = 0.5 * static_cast<double>(picture) / static_cast<double>(std::max(1, grid)) - 0.5;
    // The smallest p that is no longer outside equals the number of pixels outside. For 1280
    // pixels over 320 texels x is 1.5, so pixels 0 and 1 count and the result is 2.
    return x > 0.0 ? static_cast<int>(std::ceil(x)) : 0;
}

// Draws one triangle over the whole target. The caller must already have the program in use, its
// textures bound and vao_ bound.
void PostProcessor::pass(const RenderTarget& target, RenderStats& stats) {
    target.bind();
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.drawCalls;
    ++stats.postPasses;
}

// Must agree with the tests at the top of apply(): an effect counted there but not here would be
// skipped along with the whole pass.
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
    // From here on a non-null pointer means the effect is drawn, and the rest of the function
    // tests nothing else.
    if (bloom && (!bloom->active || bloom->intensity <= 0.0f || weight <= 0.0f)) bloom = nullptr;
    if (vignette && (!vignette->active || weight <= 0.0f)) vignette = nullptr;
    if (color && (!color->active || weight <= 0.0f)) color = nullptr;

    // Full-screen passes overwrite every pixel they cover, so depth, blending and culling must not
    // interfere. None of these is put back on return.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(vao_);
    glActiveTexture(GL_TEXTURE0);

    const RenderTarget* bloomResult = nullptr;
    bool vignetteInBloom = false;
    if (bloom) {
        ensureChain(scene.width(), scene.height());
        // Built when a frame first blooms: most scenes never do, and each costs the start a link.
        if (!prefilter_) {
            prefilter_ = std::make_unique<GlShader>("bloom prefilter", shaders::kFullscreenVertex, shaders::kBloomPrefilterFragment);
            down_ = std::make_unique<GlShader>("bloom down", shaders::kFullscreenVertex, shaders::kBloomDownFragment);
            up_ = std::make_unique<GlShader>("bloom up", shaders::kFullscreenVertex,
                                             std::string(shaders::kVignetteFactor) + shaders::kBloomUpFragment);
        }
        // Checked against ups_[0], the target of the last upsampling pass. With ups_ empty there
        // is no such pass to carry the factor.
        vignetteInBloom = vignette && !ups_.empty() &&
                          vignetteFitsGrid(vignetteShape(*vignette, weight, out), ups_[0]->width(), ups_[0]->height());
        if (vignetteInBloom && !upVignette_)
            upVignette_ = std::make_unique<GlShader>("bloom up", shaders::kFullscreenVertex,
                                                     std::string(shaders::kVignetteFactor) + shaders::kBloomUpFragment,
                                                     "#define VIGNETTE\n");
        prefilter_->use();
        prefilter_->set("uSource", 0);
        prefilter_->set("uThreshold", std::max(0.0f, bloom->threshold));
        // Half the threshold, so 1.0 gives a knee of 0.5; the floor keeps it above zero when the
        // threshold is zero or negative.
        prefilter_->set("uKnee", std::max(1e-4f, bloom->threshold * 0.5f));
        prefilter_->set("uTexel", glm::vec2(1.0f / static_cast<float>(scene.width()), 1.0f / static_cast<float>(scene.height())));
        glBindTexture(GL_TEXTURE_2D, scene.colorTexture());
        pass(*mips_[0], stats);

        down_->use();
        down_->set("uSource", 0);
        // Each level reads the one before it, so they have to be filled in this order. uTexel is
        // the texel size of the source, not of the target.
        for (size_t i = 1; i < mips_.size(); ++i) {
            const RenderTarget& src = *mips_[i - 1];
            down_->set("uTexel", glm::vec2(1.0f / static_cast<float>(src.width()), 1.0f / static_cast<float>(src.height())));
            glBindTexture(GL_TEXTURE_2D, src.colorTexture());
            pass(*mips_[i], stats);
        }

        // Maps the setting's 0 to 1 onto 0.05 to 0.95, so 0.7 becomes 0.68 and neither input of
        // the blend drops out completely.
        const float scatter = std::clamp(0.05f + 0.9f * bloom->scatter, 0.0f, 1.0f);
        // Uniforms belong to a program, so both variants need them; upVignette_ is null until a
        // frame has wanted it.
        for (GlShader* s : {up_.get(), upVignette_.get()}) {
            if (!s) continue;
            s->use();
            s->set("uHigh", 0);
            s->set("uLow", 1);
            s->set("uScatter", scatter);
        }
        if (vignetteInBloom) setVignette(*upVignette_, vignetteShape(*vignette, weight, out));
        const RenderTarget* low = mips_.back().get();
        // Climbs from the smallest level: with five mips, mips_[3] and mips_[4] make ups_[3],
        // which then joins mips_[2], and so on up to ups_[0]. The decrement inside the test lets
        // the unsigned k reach 0 without wrapping. If ups_ is empty, mips_[0] itself is the bloom
        // result.
        for (size_t k = ups_.size(); k-- > 0;) {
            GlShader& up = k == 0 && vignetteInBloom ? *upVignette_ : *up_;
            up.use();
            up.set("uLowTexel", glm::vec2(1.0f / static_cast<float>(low->width()), 1.0f / static_cast<float>(low->height())));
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

    // A shift of zero picks the variant without HUE, so the shader carries that code only when it
    // is wanted.
    const bool hue = color && color->hueShift * weight != 0.0f;
    const int bits = (bloom ? 1 : 0) | (color ? 2 : 0) | (hue ? 4 : 0) | (vignette ? 8 : 0);
    glActiveTexture(GL_TEXTURE1);
    // Without bloom the scene fills unit 1 too, so no leftover binding stays there.
    glBindTexture(GL_TEXTURE_2D, bloomResult ? bloomResult->colorTexture() : scene.colorTexture());
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, scene.colorTexture());
    // Sets the uniforms of the active effects, with the weight fading each towards no change. The
    // colour filter fades from white: at weight 0.5 a filter of (1, 0.5, 0) becomes (1, 0.75,
    // 0.5). The program must come fresh from composite(), which puts it in use.
    auto prepare = [&](GlShader& comp, bool factorFromBloom) {
        if (bloom) comp.set("uBloomColor", bloom->tint * bloom->intensity * weight);
        if (color) {
            comp.set("uExposure", color->postExposure * weight);
            comp.set("uContrast", color->contrast * weight);
            comp.set("uColorFilter", glm::mix(glm::vec3(1.0f), color->colorFilter, weight));
            comp.set("uHueShift", color->hueShift * weight);
            comp.set("uSaturation", color->saturation * weight);
        }
        if (vignette) {
            comp.set("uVignetteColor", vignette->color);
            if (!factorFromBloom) setVignette(comp, vignetteShape(*vignette, weight, out));
        }
    };
    if (vignetteInBloom) {
        // Past the outermost texel centres of the bloom the filtered factor stops following the
        // vignette: that frame of edge pixels takes its own power.
        const int bx = edgePixels(out.width(), bloomResult->width()), by = edgePixels(out.height(), bloomResult->height());
        const int w = out.width(), h = out.height();
        out.bind();
        glEnable(GL_SCISSOR_TEST);
        prepare(composite(bits | 16), true);
        // Only the interior takes the factor from the bloom. At 1280x720 with a 320x180 bloom the
        // border is 2 pixels, leaving 1276x716.
        glScissor(bx, by, w - 2 * bx, h - 2 * by);
        pass(out, stats);
        prepare(composite(bits), false);
        // Bottom and top strips span the full width and own the corners; left and right fill the
        // height between them. The four neither overlap each other nor the interior, so each pixel
        // is shaded once.
        const int frame[4][4] = {{0, 0, w, by}, {0, h - by, w, by}, {0, by, bx, h - 2 * by}, {w - bx, by, bx, h - 2 * by}};
        for (const auto& r : frame) {
            if (r[2] <= 0 || r[3] <= 0) continue;
            glScissor(r[0], r[1], r[2], r[3]);
            // Drawn without pass(), so the strips add draw calls while the composite still counts
            // as one post pass.
            glDrawArrays(GL_TRIANGLES, 0, 3);
            ++stats.drawCalls;
        }
        // Left on, the scissor would clip later draws and clears to the last strip.
        glDisable(GL_SCISSOR_TEST);
    } else {
        GlShader& comp = composite(bits);
        prepare(comp, false);
        pass(out, stats);
    }
    glBindVertexArray(0);
    timer.lap(stats.ms.composite);
}

}  // namespace engine
