#pragma once

#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/render/LightmapData.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderSettings.h"

namespace engine {

class Camera;
class Light;
class MeshRenderer;
class ParticleSystem;
class TrailRenderer;
class PostProcessVolume;

// What the scene holds for drawing, kept without any GPU: the live cameras, lights, renderers
// and volumes, the render settings and the light-map list. Headless runs have one too (the
// components join it), so game code reads and writes the same state with or without a window;
// only the RenderSystem, added by the commands that draw, turns it into pictures.
class RenderWorld : public EngineSystem {
public:
    static RenderWorld& current();  // ensureSystem on the current engine
    // The current engine's render world if there is an engine and it has one, else null.
    static RenderWorld* find();

    RenderWorld();

    RenderRegistry<Camera> cameras;
    RenderRegistry<Light> lights;
    RenderRegistry<MeshRenderer> meshRenderers;
    RenderRegistry<ParticleSystem> particleSystems;
    RenderRegistry<TrailRenderer> trails;
    RenderRegistry<PostProcessVolume> volumes;

    RenderSettings settings;
    std::vector<LightmapData> lightmaps;

    // A new scene brings its own lighting and light maps.
    void sceneUnloaded() override;
};

}  // namespace engine
