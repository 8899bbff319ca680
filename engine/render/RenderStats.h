#pragma once

#include <cstddef>

namespace engine {

// What the last frame drawn cost.
struct RenderStats {
    size_t drawCalls = 0;       // every draw call, full-screen passes included
    size_t sceneDrawCalls = 0;  // meshes, particles and trails
    size_t uiDrawCalls = 0;     // widgets and the GUI pass
    size_t meshInstances = 0;   // mesh renderers drawn
    size_t culled = 0;          // mesh renderers outside the view
    size_t triangles = 0;
    size_t particles = 0;
    size_t trailSegments = 0;
    size_t pointLights = 0;     // point and spot lights used
    size_t lightPairs = 0;      // lights reaching each mesh drawn, summed: the shading's light work
    size_t postPasses = 0;
    // Milliseconds per pass, measured only while the renderer times its passes.
    struct PassTimes {
        double opaque = 0, sky = 0, transparent = 0, sprites = 0, bloom = 0, composite = 0, ui = 0, gui = 0;
    } ms;
};

}  // namespace engine
