#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/SpareNodes.h"
#include "engine/render/GlShader.h"
#include "engine/render/LightChoice.h"
#include "engine/render/ScreenTiles.h"

namespace engine {

class Camera;
class GpuCache;
class Material;
class Mesh;
class ParticleSystem;
class PassTimer;
class RenderWorld;
struct Frustum;
struct RenderStats;

// Draws the 3D scene as one camera sees it into the bound target: the sky (or clear colour),
// the opaque meshes instanced by mesh, material and light map, then transparent meshes,
// particles and trails.
class SceneRenderer {
public:
    SceneRenderer();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    void draw(const Camera& camera, RenderWorld& world, GpuCache& cache, RenderStats& stats, int width, int height,
              PassTimer& timer);

private:
    struct Instance {
        glm::mat4 model;
        glm::vec4 normal0, normal1, normal2;  // normal0.w: distance to the camera, squared
        glm::vec4 lightmapST;
        glm::vec4 clip;   // the world axis (0, 1, 2) and the range along it drawn; see slice()
        uint32_t lights;  // a bit for each of the frame's lights that reaches it (unread by the shader)
    };
    // What every mesh variant needs each frame.
    struct FrameUniforms {
        glm::mat4 viewProj{1.0f};
        glm::vec3 eye{0.0f};
        glm::vec3 ambient{0.0f};
        glm::vec4 fog{0.0f};
        glm::vec3 fogColor{0.0f};
        glm::vec3 sunDir{0, -1, 0};
        glm::vec3 sunColor{0.0f};
        float wetness = 0.0f;
        int lightCount = 0;
        glm::vec4 lightPos[16];
        glm::vec4 lightColor[16];
        glm::vec4 lightSpot[16];
    };
    // The lights of one draw, in the slots its variant has.
    struct DrawLights {
        int slots = 0;
        glm::vec4 pos[16];
        glm::vec4 color[16];
        glm::vec4 spot[16];
    };
    // The light slots are in the bits above kLightSlotShift: a variant lights a fixed number of
    // slots, each at a constant index, so every light is read once for all pixels.
    enum Variant {
        kUnlit = 1, kLightmap = 2, kLights = 4, kFogLinear = 8, kFogExp = 16, kFogExp2 = 32, kWet = 64, kTextured = 128
    };
    static constexpr int kLightSlotShift = 8;
    struct Key {
        uint64_t material;
        uint64_t mesh;
        int lightmap;
        bool operator==(const Key& o) const { return material == o.material && mesh == o.mesh && lightmap == o.lightmap; }
    };
    struct KeyHash {
        size_t operator()(const Key& k) const {
            return std::hash<uint64_t>()(k.material * 1000003u ^ k.mesh * 7919u ^ static_cast<uint64_t>(k.lightmap + 7));
        }
    };
    struct Group {
        const Material* material = nullptr;
        const Mesh* mesh = nullptr;
        int lightmap = -1;
        bool lit = false;  // some instance is within a light's reach
        float nearest = 0.0f;  // the nearest instance's distance to the camera, squared
        std::vector<Instance> instances;
        uint64_t lastUsed = 0;
    };
    struct SpriteVertex {
        glm::vec3 position;
        glm::vec2 uv;
        glm::vec4 color;
    };
    struct SpriteBatch {
        const Material* material;
        bool particles;  // a texture-less material draws soft dots for particles, plain for trails
        size_t first;
        size_t count;
    };

    void drawSky(const Camera& camera, const glm::mat4& viewProj, RenderStats& stats);
    void chooseLights(const Camera& camera, const Frustum& view, RenderWorld& world, RenderStats& stats);
    // A mesh's box in the world: centre and half extents along the axes.
    struct WorldBox {
        glm::vec3 center;
        glm::vec3 half;
    };
    static WorldBox worldBox(const glm::mat4& model, const Mesh& mesh);
    static WorldBox instanceBox(const Instance& inst, const Mesh& mesh);
    uint32_t lightsNear(const glm::vec3& center, float radius) const;  // by the sphere round a mesh
    bool outsideCone(int light, const glm::vec3& fromLight, float radius) const;
    uint32_t lightsReaching(const WorldBox& box) const;
    void splitByTiles(const Instance* first, const Instance* end, const Mesh& mesh);
    void slice(const Instance& inst, const Mesh& mesh, std::vector<Instance>& out) const;
    static constexpr glm::vec4 kNoClip{0.0f, -1e30f, 1e30f, 0.0f};
    static constexpr uint32_t kShown = 1u << 31;  // in a tile's lights: the draw shows there
    static constexpr int kSplitLights = 3;        // fewer lights are not worth more draws
    // Drawing a triangle once more costs about as much as lighting this many pixels with one
    // light more: a rough figure, from the vertex work against a pixel's.
    static constexpr float kPixelLightsPerTriangle = 100.0f;
    void fillDrawLights(uint32_t lights);
    GlShader& meshVariant(int bits);
    void drawGroups(const std::vector<Group*>& groups, RenderWorld& world, GpuCache& cache, RenderStats& stats,
                    bool split);
    void buildSprites(const Camera& camera, RenderWorld& world, RenderStats& stats);
    void drawSprites(GpuCache& cache, const glm::mat4& viewProj, RenderStats& stats);

    std::unordered_map<int, std::unique_ptr<GlShader>> meshVariants_;
    std::unordered_map<int, uint64_t> variantFrame_;
    FrameUniforms frameUniforms_;
    DrawLights drawLights_;
    int frameBits_ = 0;
    std::unique_ptr<GlShader> sky_;
    std::unique_ptr<GlShader> sprite_;
    unsigned emptyVao_ = 0;
    unsigned instanceVbo_ = 0;
    size_t instanceCapacity_ = 0;
    unsigned spriteVao_ = 0;
    unsigned spriteVbo_ = 0;
    size_t spriteCapacity_ = 0;

    using Groups = std::unordered_map<Key, Group, KeyHash>;
    Groups groups_;
    SpareNodes<Groups> spareGroups_;  // groups gone from view, kept for the next new ones
    LightChoice lightChoice_;
    ScreenTiles tiles_;
    std::vector<ScreenTiles::Part> parts_;
    std::vector<Group*> opaque_;
    std::vector<Group*> transparent_;
    std::vector<Instance> upload_;
    std::vector<SpriteVertex> spriteVertices_;
    std::vector<SpriteBatch> spriteBatches_;
    std::vector<ParticleSystem*> spriteSystems_;  // this frame's, in drawing order; kept for its room
    // One trail's points and times at a time, kept so drawing trails allocates once.
    std::vector<glm::vec3> trailPoints_;
    std::vector<double> trailTimes_;
    std::shared_ptr<Material> defaultParticleMaterial_;
    std::shared_ptr<Material> defaultTrailMaterial_;
    std::shared_ptr<Material> defaultMeshMaterial_;
    uint64_t frame_ = 0;
};

}  // namespace engine
