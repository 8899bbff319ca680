#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "engine/core/EngineSystem.h"
#include "engine/render/PassTimer.h"
#include "engine/render/RenderStats.h"
#include "engine/render/Window.h"

namespace engine {

class Engine;
class GpuCache;
class OverlayRenderer;
class PostProcessor;
class RenderTarget;
class SceneRenderer;
class Texture;

// The OpenGL backend, plugged into an engine's frame loop by the commands that draw (play and
// shot; headless runs never make one). Each frame it draws the drawn camera's view into an HDR
// buffer, runs the post pass, draws the UI (render), then after the GUI hooks the GUI pass, and
// shows the picture in the window (endFrame). Off-screen it keeps the picture for capture().
class RenderSystem : public EngineSystem {
public:
    struct Options {
        Window::Options window;
        // The picture's size when off-screen; a real window draws at its own size.
        int width = 1280;
        int height = 720;
    };

    // Makes the window and context and joins the engine; throws std::runtime_error when no GL
    // context can be made.
    RenderSystem(Engine& engine, const Options& options);
    ~RenderSystem() override;
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    Window& window() { return *window_; }
    // Off: frames run but nothing is drawn (a shot fast-forwarding to its moment).
    void setDrawing(bool on) { drawing_ = on; }
    bool drawing() const { return drawing_; }
    glm::ivec2 frameSize() const { return size_; }
    void setFrameSize(int width, int height);  // off-screen only

    // The last frame drawn, row 0 at the top, fully opaque.
    std::shared_ptr<Texture> capture();
    const RenderStats& stats() const { return stats_; }
    // Waits until the GPU has finished the frames drawn so far (for timing).
    void finish();
    bool frameReady() const { return frameReady_; }
    // Times each pass into stats().ms, waiting for the GL after each: for profiling only.
    void setTimingPasses(bool on) { timer_.setEnabled(on); }

    void beginFrame() override;
    void render() override;
    void endFrame() override;

private:
    void ensureTargets(bool post);
    Engine* engine_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<GpuCache> cache_;
    std::unique_ptr<SceneRenderer> scene_;
    std::unique_ptr<PostProcessor> post_;
    std::unique_ptr<OverlayRenderer> overlay_;
    std::unique_ptr<RenderTarget> hdr_;
    std::unique_ptr<RenderTarget> ldr_;
    glm::ivec2 size_{1280, 720};
    RenderStats stats_;
    PassTimer timer_;
    bool drawing_ = true;
    bool drewThisFrame_ = false;
    bool frameReady_ = false;
};

}  // namespace engine
