/*
 * Owns the window, the GL objects and the two picture buffers, and takes them through each frame.
 * beginFrame() settles the size, render() draws scene, effects and UI, and endFrame() adds the GUI
 * and presents. Whatever the route, the finished picture ends up in ldr_, which capture() reads
 * back later. drewThisFrame_ ties the calls together, so endFrame() does nothing after a frame
 * that render() skipped.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>

#include <epoxy/gl.h>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/GpuCache.h"
#include "engine/render/OverlayRenderer.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/PostProcessor.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Screen.h"

namespace engine {

// The window comes first because the objects after it may call GL as they are built, as
// PostProcessor does. The engine receives the pointer only once they all exist, so a throw on the
// way leaves it no dangling system.
RenderSystem::RenderSystem(Engine& engine, const Options& o) : engine_(&engine) {
    Window::Options wo = o.window;
    if (wo.offscreen) {
        wo.width = o.width;
        wo.height = o.height;
    }
    window_ = std::make_unique<Window>(wo);
    size_ = window_->isRealWindow() ? window_->drawableSize() : glm::ivec2(o.width, o.height);
    cache_ = std::make_unique<GpuCache>();
    scene_ = std::make_unique<SceneRenderer>();
    post_ = std::make_unique<PostProcessor>();
    overlay_ = std::make_unique<OverlayRenderer>();
    engine.ensureSystem<RenderWorld>();
    engine.addSystem(this);
    Screen::setSize(size_.x, size_.y);
}

// Deleting GL objects needs their context current, so they are released here by hand while window_
// is still alive.
RenderSystem::~RenderSystem() {
    engine_->removeSystem(this);
    window_->makeCurrent();
    overlay_.reset();
    post_.reset();
    scene_.reset();
    hdr_.reset();
    ldr_.reset();
    cache_.reset();
}

void RenderSystem::setFrameSize(int width, int height) {
    if (window_->isRealWindow()) return;
    // Clamped to at least 1x1. The buffers follow at the next render(), so capture() keeps the old
    // size until then.
    size_ = {width < 1 ? 1 : width, height < 1 ? 1 : height};
    Screen::setSize(size_.x, size_.y);
}

void RenderSystem::beginFrame() {
    drewThisFrame_ = false;
    if (window_->isRealWindow()) {
        const glm::ivec2 s = window_->drawableSize();
        // A window can report a zero size, for instance when minimised; the last usable size then
        // stays in force.
        if (s != size_ && s.x > 0 && s.y > 0) {
            size_ = s;
            Screen::setSize(size_.x, size_.y);
        }
    }
}

// The HDR target is made only once a frame needs post-processing: a scene without it never
// touches the buffer, yet the driver would clear its memory when it is made.
void RenderSystem::ensureTargets(bool post) {
    const auto fits = [&](const std::unique_ptr<RenderTarget>& t) {
        return t && t->width() == size_.x && t->height() == size_.y;
    };
    if (!fits(ldr_)) {
        // Dropped along with the old picture, so a frame without post-processing doesn't keep an
        // HDR buffer of a stale size.
        hdr_.reset();
        ldr_ = std::make_unique<RenderTarget>(size_.x, size_.y, RenderTarget::Format::Rgba8, true);
    }
    // Once made, it outlives frames that don't need it, so effects switching on and off don't
    // reallocate it.
    if (post && !fits(hdr_)) hdr_ = std::make_unique<RenderTarget>(size_.x, size_.y, RenderTarget::Format::Rgba16F, true);
}

void RenderSystem::render() {
    // ldr_ and stats_ keep the last drawn frame.
    if (!drawing_) return;
    window_->makeCurrent();
    const PostProcessVolume* volume = PostProcessVolume::applied();
    const bool post = PostProcessor::needed(volume);
    ensureTargets(post);
    stats_ = RenderStats{};
    timer_.start();
    RenderWorld& world = engine_->ensureSystem<RenderWorld>();

    (post ? *hdr_ : *ldr_).bind();
    if (const Camera* cam = Camera::drawn()) {
        scene_->draw(*cam, world, *cache_, stats_, size_.x, size_.y, timer_);
    } else {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        timer_.lap(stats_.ms.opaque);
    }
    if (post) post_->apply(*hdr_, *ldr_, volume, stats_, timer_);
    // The UI is drawn after the post pass, so bloom, grading and vignette don't touch it.
    ldr_->bind();
    overlay_->drawUi(*cache_, stats_, size_.x, size_.y);
    timer_.lap(stats_.ms.ui);
    drewThisFrame_ = true;
}

void RenderSystem::endFrame() {
    if (!drewThisFrame_) return;
    window_->makeCurrent();
    ldr_->bind();
    // Restarted so that the time spent between render() and here isn't charged to the GUI pass.
    timer_.start();
    overlay_->drawGui(*cache_, stats_, size_.x, size_.y);
    timer_.lap(stats_.ms.gui);
    cache_->collect();
    // Never cleared again: it means that some frame has been finished, not that this one has.
    frameReady_ = true;
    if (window_->isRealWindow()) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, ldr_->framebuffer());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glViewport(0, 0, size_.x, size_.y);
        // Both rectangles have the same size, so this copies pixel for pixel with no scaling.
        glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, size_.x, size_.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        window_->swap();
    }
}

void RenderSystem::finish() {
    window_->makeCurrent();
    glFinish();
}

std::shared_ptr<Texture> RenderSystem::capture() {
    // No frame has been drawn yet.
    if (!ldr_) return nullptr;
    window_->makeCurrent();
    const int w = ldr_->width(), h = ldr_->height();
    const size_t stride = static_cast<size_t>(w) * 4;
    std::vector<uint8_t> rows(stride * static_cast<size_t>(h));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, ldr_->framebuffer());
    // Rows follow each other without padding, matching the stride computed above.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // GL rows run bottom up; pictures top down. Mesa hands them over top down itself, straight into
    // the picture, with no second copy to turn them round.
    static const bool invert = epoxy_has_gl_extension("GL_MESA_pack_invert");
    if (invert) glPixelStorei(GL_PACK_INVERT_MESA, GL_TRUE);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // Put back, or later reads would come out flipped too.
    if (invert) glPixelStorei(GL_PACK_INVERT_MESA, GL_FALSE);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    if (!invert) {
        std::vector<uint8_t> row(stride);
        // Swaps rows from the outside in; with 5 rows, 0 and 4 then 1 and 3 change places and the
        // middle one stays.
        for (int y = 0; y < h / 2; ++y) {
            uint8_t* top = &rows[static_cast<size_t>(y) * stride];
            uint8_t* bottom = &rows[static_cast<size_t>(h - 1 - y) * stride];
            std::copy(top, top + stride, row.begin());
            std::copy(bottom, bottom + stride, top);
            std::copy(row.begin(), row.end(), bottom);
        }
    }
    // Alpha holds whatever the draws left in it, so the fourth byte of each pixel is overwritten.
    for (size_t i = 3; i < rows.size(); i += 4) rows[i] = 255;
    return std::make_shared<Texture>(w, h, std::move(rows));
}

}  // namespace engine
