/*
 * Draws one camera's view of a RenderWorld: instanced opaque meshes, sky, transparent meshes, then
 * particles and trails. draw() runs the passes in order: chooseLights fills the frame's light
 * arrays, visible meshes are gathered into groups sharing material, mesh and light map, and
 * drawGroups uploads and draws them. Light sets travel as bit masks whose bit i means light i of
 * frameUniforms_, so lights must be chosen before any instance is built. Long meshes may be sliced
 * and lit runs split by screen tiles, so that each draw shades fewer lights. Scratch vectors and
 * GL buffers are kept between draws.
 */
#include "engine/render/SceneRenderer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <string>

#include <epoxy/gl.h>
#include <glm/gtc/matrix_inverse.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/GpuCache.h"
#include "engine/render/Frustum.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/PassTimer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderStats.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/ShaderSources.h"
#include "engine/render/TrailRenderer.h"

namespace engine {

namespace {

// Takes the longest of the three basis columns, so a bounding sphere scaled by it also covers a
// mesh stretched along one axis: a scale of (1, 3, 2) gives 3. Squared lengths are compared, which
// leaves one square root.
float maxScale(const glm::mat4& m) {
    return std::sqrt(std::max({glm::dot(glm::vec3(m[0]), glm::vec3(m[0])), glm::dot(glm::vec3(m[1]), glm::vec3(m[1])),
                               glm::dot(glm::vec3(m[2]), glm::vec3(m[2]))}));
}

// Sets only the blend function; the caller must enable GL_BLEND itself. Every mode except
// Additive, Opaque included, gets ordinary alpha blending.
void setBlend(Material::Blend blend) {
    if (blend == Material::Blend::Additive)
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    else
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

}  // namespace

// Needs a current GL context, as it compiles shaders and creates GL objects. The mesh shader is
// not built here: meshVariant compiles its variants on first use.
SceneRenderer::SceneRenderer() {
    sky_ = std::make_unique<GlShader>("sky", shaders::kSkyVertex, shaders::kSkyFragment);
    sprite_ = std::make_unique<GlShader>("sprite", shaders::kSpriteVertex, shaders::kSpriteFragment);
    glGenVertexArrays(1, &emptyVao_);
    glGenBuffers(1, &instanceVbo_);
    glGenVertexArrays(1, &spriteVao_);
    glGenBuffers(1, &spriteVbo_);
    // The VAO records the buffer bound to GL_ARRAY_BUFFER at each glVertexAttribPointer call, so
    // spriteVbo_ must be bound before the attributes are described. Its storage can be reallocated
    // later without repeating this.
    glBindVertexArray(spriteVao_);
    glBindBuffer(GL_ARRAY_BUFFER, spriteVbo_);
    constexpr auto stride = static_cast<GLsizei>(sizeof(SpriteVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(SpriteVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(SpriteVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(SpriteVertex, color)));
    glBindVertexArray(0);

    // Stands in for particle systems without a material. Its soft circle is also the texture
    // drawSprites uses for particle materials that have none.
    defaultParticleMaterial_ = Material::make(glm::vec4(1.0f), Texture::softCircle());
    defaultParticleMaterial_->blend = Material::Blend::Transparent;
    defaultTrailMaterial_ = Material::make(glm::vec4(1.0f));
    defaultTrailMaterial_->blend = Material::Blend::Transparent;
    defaultMeshMaterial_ = Material::make(glm::vec4(0.8f, 0.8f, 0.8f, 1.0f));
}

// Deletes GL names directly, so the context that made them must still be current.
SceneRenderer::~SceneRenderer() {
    glDeleteVertexArrays(1, &emptyVao_);
    glDeleteBuffers(1, &instanceVbo_);
    glDeleteVertexArrays(1, &spriteVao_);
    glDeleteBuffers(1, &spriteVbo_);
}

// The passes depend on each other's order: opaque meshes lay down depth, the sky fills what they
// left open, and blended layers go over both.
void SceneRenderer::draw(const Camera& camera, RenderWorld& world, GpuCache& cache, RenderStats& stats, int width,
                         int height, PassTimer& timer) {
    // Counts draws, not displayed frames, so a second camera gets a new value. Groups and shader
    // variants compare their own stamp with it to see whether they are already set up for this
    // draw.
    ++frame_;
    // A zero height, as with a minimised window, would divide by zero, so the aspect falls back to
    // 1.
    const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
    const glm::mat4 view = camera.viewMatrix();
    const glm::mat4 viewProj = camera.projectionMatrix(aspect) * view;
    const Frustum frustum(viewProj);
    const glm::vec3 eye = camera.transform().position();

    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    // With depth cleared to 1, LEQUAL still accepts a fragment lying exactly on the far plane,
    // which LESS would reject.
    glDepthFunc(GL_LEQUAL);
    // glClear obeys the depth mask, so writing must be on before the clears below or the old depth
    // would stay.
    glDepthMask(GL_TRUE);
    if (camera.clearFlags == Camera::ClearFlags::SolidColor) {
        const glm::vec4& c = camera.backgroundColor;
        glClearColor(c.r, c.g, c.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
        // The colour is left alone: with the Sky flag the sky pass paints it later, and otherwise
        // the target keeps what it held.
        glClear(GL_DEPTH_BUFFER_BIT);
    }

    FrameUniforms& fu = frameUniforms_;
    const RenderSettings& rs = world.settings;
    fu.viewProj = viewProj;
    fu.eye = eye;
    fu.ambient = glm::vec3(rs.ambientLight);
    fu.fog = glm::vec4(0.0f, rs.fogDensity, rs.fogStartDistance, rs.fogEndDistance);
    fu.fogColor = glm::vec3(rs.fogColor);
    // At most one fog bit is set. These bits become part of the key for meshVariant, which turns
    // them into shader defines.
    frameBits_ = !rs.fog                                              ? 0
                 : rs.fogMode == RenderSettings::FogMode::Linear      ? kFogLinear
                 : rs.fogMode == RenderSettings::FogMode::Exponential ? kFogExp
                                                                      : kFogExp2;
    fu.wetness = rs.wetness;
    if (rs.wetness > 0.0f) frameBits_ |= kWet;
    // Must come before the gathering loop, because lightsNear and lightsReaching read the light
    // arrays and count filled here.
    chooseLights(camera, frustum, world, stats);
    if (fu.lightCount > 0) frameBits_ |= kLights;

    // Gather the visible mesh renderers into instanced groups.
    opaque_.clear();
    // Both lists hold pointers into groups_ and are rebuilt by each draw.
    transparent_.clear();
    const auto& lightmaps = world.lightmaps;
    for (MeshRenderer* r : world.meshRenderers.items()) {
        const Mesh* mesh = r->mesh.get();
        // A renderer without a mesh, or whose mesh has no indices, is skipped and not counted as
        // culled.
        if (!mesh || mesh->indices().empty()) continue;
        const Material* material = r->material ? r->material.get() : defaultMeshMaterial_.get();
        const glm::mat4 model = r->transform().localToWorldMatrix();
        // The sphere's centre goes through the full matrix and its radius grows by the largest
        // axis scale, so the culling test below works in world space.
        const glm::vec3 center = glm::vec3(model * glm::vec4(mesh->boundsCenter(), 1.0f));
        const float radius = mesh->boundsRadius() * maxScale(model);
        if (!frustum.sphereVisible(center, radius)) {
            ++stats.culled;
            continue;
        }
        // An index that is out of range, or whose entry has no colour texture, becomes -1. Such
        // renderers share a group with those that have no light map, and drawGroups can index the
        // list without checking again.
        int lm = r->lightmapIndex;
        if (lm < 0 || lm >= static_cast<int>(lightmaps.size()) || !lightmaps[static_cast<size_t>(lm)].lightmapColor)
            lm = -1;
        bool made = false;
        // Renderers with the same material, mesh and light map fall into one group and can be
        // drawn as instances of one call.
        Group& g = spareGroups_.find(groups_, Key{material->serial(), mesh->serial(), lm}, made);
        // The first renderer to reach a group in this draw empties it and files it in one of the
        // two lists. Later ones only append, so a group is never listed twice.
        if (made || g.lastUsed != frame_) {
            g.lastUsed = frame_;
            g.instances.clear();
            g.lit = false;
            g.material = material;
            g.mesh = mesh;
            g.lightmap = lm;
            (material->blend == Material::Blend::Opaque ? opaque_ : transparent_).push_back(&g);
        }
        // The inverse transpose keeps normals perpendicular to their surface under uneven scale: a
        // scale of (2, 1, 1) halves a normal's x instead of doubling it.
        const glm::mat3 n = glm::inverseTranspose(glm::mat3(model));
        // The spare w carries the distance, for drawing near things first.
        const glm::vec3 toCam = center - eye;
        // drawGroups sends the leading nine vec4s to the shader by position: four for the model,
        // three for normals, then the light-map transform and the clip. The order here must match
        // the attribute locations there. The light mask stays on the CPU.
        Instance inst{model,
                      glm::vec4(n[0], glm::dot(toCam, toCam)),
                      glm::vec4(n[1], 0.0f),
                      glm::vec4(n[2], 0.0f),
                      lm >= 0 ? r->lightmapScaleOffset : glm::vec4(1, 1, 0, 0),
                      kNoClip,
                      fu.lightCount > 0 ? lightsReaching(worldBox(model, *mesh)) : 0u};
        // One lit instance is enough to keep the light code for the group; drawGroups drops it
        // when none is lit.
        g.lit = g.lit || inst.lights != 0;
        // Squared distance of the group's nearest instance. It is read before the push below, so
        // an empty group starts from this instance and not from a value left by an earlier draw.
        g.nearest = g.instances.empty() ? inst.normal0.w : std::min(g.nearest, inst.normal0.w);
        // Counts the renderer once, even if slice() turns it into several instances.
        ++stats.meshInstances;
        stats.triangles += mesh->indices().size() / 3;
        // Whether to slice goes by the bounding sphere's reach: a slice's edges move pixels by a
        // rounding, so the meshes drawn in slices do not change with the finer test.
        if (std::popcount(lightsNear(center, radius)) > 1 && material->blend == Material::Blend::Opaque)
            slice(inst, *mesh, g.instances);
        else
            g.instances.push_back(inst);
    }
    // Every 120 draws, groups unused for more than 120 draws are dropped: at draw 240 one last
    // used at 120 stays and one last used at 119 goes. Groups listed in this draw carry the
    // current stamp, so the pointers in opaque_ and transparent_ stay valid.
    if (frame_ % 120 == 0)
        for (auto it = groups_.begin(); it != groups_.end();)
            it = frame_ - it->second.lastUsed > 120 ? spareGroups_.erase(groups_, it) : std::next(it);

    // Opaque: near first, within each group and between groups, so the depth test spares the
    // shading of what is hidden (software rasterisers pay for every shaded pixel).
    // Lit groups draw once for each set of lights, near first within a set.
    auto nearFirst = [](const Instance& a, const Instance& b) {
        // The mask is compared first because drawGroups finds its runs by scanning for neighbours
        // with equal masks. Squared distances order the same as distances, so no root is needed.
        return a.lights != b.lights ? a.lights < b.lights : a.normal0.w < b.normal0.w;
    };
    for (Group* g : opaque_) std::sort(g->instances.begin(), g->instances.end(), nearFirst);
    std::sort(opaque_.begin(), opaque_.end(), [](const Group* a, const Group* b) {
        const float da = a->nearest, db = b->nearest;
        if (da != db) return da < db;
        // At equal distance the material serial and then the mesh serial decide, instead of
        // whatever order std::sort happens to leave.
        return a->material->serial() != b->material->serial() ? a->material->serial() < b->material->serial()
                                                                : a->mesh->serial() < b->mesh->serial();
    });
    // Transparent: far first, so nearer layers blend over farther ones.
    for (Group* g : transparent_)
        std::sort(g->instances.begin(), g->instances.end(), [](const Instance& a, const Instance& b) {
            return a.lights != b.lights ? a.lights < b.lights : a.normal0.w > b.normal0.w;
        });
    std::sort(transparent_.begin(), transparent_.end(), [](const Group* a, const Group* b) {
        const float da = a->nearest, db = b->nearest;
        if (da != db) return da > db;
        return a->material->serial() != b->material->serial() ? a->material->serial() < b->material->serial()
                                                                : a->mesh->serial() < b->mesh->serial();
    });

    // These planes cut an instance to the bounds held in its clip value. The mesh's index range
    // stays whole, so a slice needs no geometry of its own.
    glEnable(GL_CLIP_DISTANCE0);
    glEnable(GL_CLIP_DISTANCE1);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // counter-clockwise meshes, seen through a left-handed view
    // splitByTiles asks tiles_ about the screen, so the view must be set before the opaque groups
    // are drawn.
    tiles_.setView(viewProj, eye, width, height);
    drawGroups(opaque_, world, cache, stats, true);
    timer.lap(stats.ms.opaque);
    // drawGroups leaves culling as its last material wanted it. Turning it off lets the sky
    // triangle draw whatever its winding.
    glDisable(GL_CULL_FACE);
    // Drawn after the opaque meshes so the depth test can reject sky behind them, and before the
    // transparent ones so they blend over it.
    if (camera.clearFlags == Camera::ClearFlags::Sky) drawSky(camera, viewProj, stats);
    timer.lap(stats.ms.sky);
    if (!transparent_.empty()) {
        glEnable(GL_BLEND);
        // Transparent meshes are still tested against opaque depth but write none, so they cannot
        // hide one another or the sprites drawn later.
        glDepthMask(GL_FALSE);
        drawGroups(transparent_, world, cache, stats, false);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    glDisable(GL_CULL_FACE);
    glDisable(GL_CLIP_DISTANCE0);
    glDisable(GL_CLIP_DISTANCE1);
    timer.lap(stats.ms.transparent);

    buildSprites(camera, world, stats);
    drawSprites(cache, viewProj, stats);
    timer.lap(stats.ms.sprites);
    // Leaves no VAO bound, so attribute calls made by later code cannot alter the last one used
    // here.
    glBindVertexArray(0);
}

// Draws one triangle without vertex attributes, so the vertex shader has to produce its three
// corners itself. Core-profile GL refuses to draw with no VAO bound, which is why the empty one is
// used. The inverse matrix leads from clip space back to the world.
void SceneRenderer::drawSky(const Camera& camera, const glm::mat4& viewProj, RenderStats& stats) {
    glDepthMask(GL_FALSE);
    sky_->use();
    sky_->set("uInvViewProj", glm::inverse(viewProj));
    sky_->set("uCameraPos", camera.transform().position());
    sky_->set("uTop", glm::vec3(camera.skyTopColor));
    sky_->set("uHorizon", glm::vec3(camera.skyHorizonColor));
    sky_->set("uGround", glm::vec3(camera.skyGroundColor));
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.drawCalls;
    ++stats.sceneDrawCalls;
    glDepthMask(GL_TRUE);
}

// Fills the directional light and the local light arrays of frameUniforms_. A light's position in
// those arrays is its bit in every mask built during this draw.
void SceneRenderer::chooseLights(const Camera& camera, const Frustum& view, RenderWorld& world, RenderStats& stats) {
    FrameUniforms& fu = frameUniforms_;
    const Light* sun = nullptr;
    // Of several directional lights the one with the lowest id wins, so the choice does not depend
    // on the order of the list.
    for (const Light* l : world.lights.items())
        if (l->type == Light::Type::Directional && (!sun || l->id() < sun->id())) sun = l;
    // Without a directional light the colour is black and the direction a valid unit vector, so
    // the shader needs no separate case.
    fu.sunDir = sun ? glm::normalize(sun->transform().forward()) : glm::vec3(0, -1, 0);
    fu.sunColor = sun ? glm::vec3(sun->color) * sun->intensity : glm::vec3(0.0f);
    // The loop below fills one array slot for each light returned and has no limit of its own, so
    // it relies on choose() keeping to kMaxLights.
    const std::vector<const Light*>& local = lightChoice_.choose(world.lights.items(), view, camera.transform().position(),
                                                                 static_cast<size_t>(shaders::kMaxLights));
    const size_t n = local.size();
    for (size_t i = 0; i < n; ++i) {
        const Light* l = local[i];
        // The range in w is the reach used by the culling tests. The colour's w holds the inverse
        // squared range: a range of 10 stores 0.01.
        fu.lightPos[i] = glm::vec4(l->transform().position(), l->range);
        fu.lightColor[i] = glm::vec4(glm::vec3(l->color) * l->intensity, 1.0f / (l->range * l->range));
        // A spot keeps its unit axis and the cosine of half its angle: 60 degrees gives cos 30,
        // about 0.866. Other lights get -2, below any real cosine, which outsideCone reads as
        // having no cone.
        fu.lightSpot[i] = l->type == Light::Type::Spot
                              ? glm::vec4(glm::normalize(l->transform().forward()), std::cos(glm::radians(0.5f * l->spotAngle)))
                              : glm::vec4(0, 0, 1, -2.0f);
    }
    fu.lightCount = static_cast<int>(n);
    stats.pointLights = n;
}

// Appends either the instance unchanged or between two and eight copies of it. Each copy still
// draws the whole mesh and differs only in its clip planes and light mask.
void SceneRenderer::slice(const Instance& inst, const Mesh& mesh, std::vector<Instance>& out) const {
    // A long, simple mesh (a stretch of road) is drawn in slices along its longest axis, each
    // with only the lights that reach it: every light costs every pixel it is drawn with, and
    // the slices' vertices cost little. Slices overlap a hair so no crack opens between them.
    constexpr float kSliceLength = 12.0f, kOverlap = 0.01f;
    // Every slice runs all the mesh's vertices again, so denser meshes stay whole.
    constexpr size_t kMaxTriangles = 256;
    constexpr int kMaxSlices = 8;
    const auto [center, half] = worldBox(inst.model, mesh);
    // Picks the longest world axis; ties go to x, then y.
    const int axis = half.x >= half.y && half.x >= half.z ? 0 : (half.y >= half.z ? 1 : 2);
    // A box 30 long gives ceil(30 / 12) = 3 slices of 10. One 200 long would need 17, so it is
    // capped at 8 slices of 25.
    const int count = std::min(kMaxSlices, static_cast<int>(std::ceil(2.0f * half[axis] / kSliceLength)));
    if (count < 2 || mesh.indices().size() / 3 > kMaxTriangles) {
        out.push_back(inst);
        return;
    }
    const float lo = center[axis] - half[axis], step = 2.0f * half[axis] / static_cast<float>(count);
    for (int i = 0; i < count; ++i) {
        Instance s = inst;
        // For a box from 0 to 30 in three slices, the middle one runs from 9.99 to 20.01 and the
        // last starts at 19.99, so neighbours share a strip 0.02 wide.
        const float a = lo + step * static_cast<float>(i) - kOverlap, b = a + step + 2.0f * kOverlap;
        // Holds the axis number, the low bound and the high bound; instanceBox reads them back in
        // this layout.
        s.clip = glm::vec4(static_cast<float>(axis), a, b, 0.0f);
        WorldBox box{center, half};
        box.center[axis] = 0.5f * (a + b);
        box.half[axis] = 0.5f * (b - a);
        // The end slices stick out of the whole box by the overlap and could touch a light the
        // whole mesh misses. Masking with inst.lights keeps each slice within the set from which
        // the group's lit flag was computed.
        s.lights = lightsReaching(box) & inst.lights;
        out.push_back(s);
    }
}

// Finds the axis-aligned world box around the transformed local box. Each world half extent sums
// the absolute contributions of the three local ones: half extents (2, 1, 1) turned 45 degrees
// about z give 0.707 * 2 + 0.707 * 1, about 2.12, in both x and y, and 1 in z.
SceneRenderer::WorldBox SceneRenderer::worldBox(const glm::mat4& model, const Mesh& mesh) {
    const glm::vec3 localCenter = 0.5f * (mesh.boundsMin() + mesh.boundsMax());
    const glm::vec3 localHalf = 0.5f * (mesh.boundsMax() - mesh.boundsMin());
    const glm::mat3 basis(model);
    const glm::mat3 spread(glm::abs(basis[0]), glm::abs(basis[1]), glm::abs(basis[2]));
    return {glm::vec3(model * glm::vec4(localCenter, 1.0f)), spread * localHalf};
}

// Rebuilds the box from the matrix and then cuts it to the instance's clip bounds. Unsliced
// instances take the same path, so kNoClip must name a valid axis and have bounds wider than any
// mesh.
SceneRenderer::WorldBox SceneRenderer::instanceBox(const Instance& inst, const Mesh& mesh) {
    WorldBox box = worldBox(inst.model, mesh);
    // A slice: only the part between its planes.
    const int axis = static_cast<int>(inst.clip.x + 0.5f);
    const float lo = std::max(box.center[axis] - box.half[axis], inst.clip.y);
    const float hi = std::min(box.center[axis] + box.half[axis], inst.clip.z);
    box.center[axis] = 0.5f * (lo + hi);
    // If the bounds miss the box, hi falls below lo; the clamp gives a flat box instead of a
    // negative extent.
    box.half[axis] = std::max(0.5f * (hi - lo), 0.0f);
    return box;
}

// Appends to parts_ the screen rectangles in which to draw the run from first up to end, each with
// the lights needed there. The instances must share one light mask, since the fallback takes the
// first one's mask for all.
void SceneRenderer::splitByTiles(const Instance* first, const Instance* end, const Mesh& mesh) {
    ScreenTiles::Grid grid = {};
    float saved = 0.0f;  // pixel-lights left out, at most
    for (const Instance* inst = first; inst != end; ++inst) {
        const WorldBox box = instanceBox(*inst, mesh);
        ScreenTiles::Span span;
        // An instance with no span on the screen adds nothing to the grid.
        if (!tiles_.span(box.center, box.half, span)) continue;
        const int lights = std::popcount(inst->lights);
        for (int r = span.row0; r <= span.row1; ++r)
            for (int c = span.column0; c <= span.column1; ++c) {
                WorldBox part{};
                // Narrows the box to what can show through this tile, so lights are tested against
                // that piece and not the whole mesh.
                if (!tiles_.region(box.center, box.half, c, r, part.center, part.half)) continue;
                const uint32_t reaching = lightsReaching(part) & inst->lights;
                // Masks from all instances of the run are merged in the tile. kShown marks it as
                // covered even when no light reaches it, so it differs from an empty tile and
                // still gets its unlit shading.
                grid[r][c] |= kShown | reaching;
                // With five lights on the instance and two reaching a tile area of 1000 pixels,
                // this adds 3000.
                saved += tiles_.area(span, c, r) * static_cast<float>(lights - std::popcount(reaching));
            }
    }
    const size_t before = parts_.size();
    tiles_.join(grid, parts_);
    // Every part draws the whole mesh again: worth it only for lights left out of many pixels.
    const size_t parts = parts_.size() - before;
    const float triangles = static_cast<float>(mesh.indices().size() / 3) * static_cast<float>(end - first);
    // The extra cost is the parts beyond the first: 100 triangles, 4 instances and 3 parts mean
    // 800 more triangles. If the saving is below kPixelLightsPerTriangle times that, the parts are
    // thrown away.
    if (parts > 1 && saved < kPixelLightsPerTriangle * triangles * static_cast<float>(parts - 1)) {
        parts_.resize(before);
        // One part with the run's own mask. drawGroups recognises exactly this value and draws
        // without a scissor, so the empty rectangle is never applied.
        parts_.push_back({{}, kShown | first->lights});
    }
}

// Coarse test of a sphere against each light's range and cone; draw() uses it only to decide on
// slicing. With radius 2 and range 5 the reach is 7, so a point light 6 away counts, as 36 < 49.
uint32_t SceneRenderer::lightsNear(const glm::vec3& center, float radius) const {
    const FrameUniforms& fu = frameUniforms_;
    uint32_t bits = 0;
    for (int i = 0; i < fu.lightCount; ++i) {
        const float reach = radius + fu.lightPos[i].w;
        const glm::vec3 v = center - glm::vec3(fu.lightPos[i]);
        if (glm::dot(v, v) < reach * reach && !outsideCone(i, v, radius)) bits |= 1u << i;
    }
    return bits;
}

// Here v runs from the light to the sphere's centre. For a 60-degree spot and a centre 10 along
// the axis and 8 off it, the distance is 0.866 * 8 - 0.5 * 10, about 1.93: a sphere of radius 1 is
// outside, one of radius 2 is not.
bool SceneRenderer::outsideCone(int light, const glm::vec3& v, float radius) const {
    // The sphere's distance from the cone's surface is cos * (distance off the axis) - sin *
    // (distance along it); behind the light is outside too.
    const glm::vec4& spot = frameUniforms_.lightSpot[light];
    // Spots wider than 180 degrees also have a negative cosine and end here. They count as
    // reaching, which costs shading but loses no light.
    if (spot.w <= 0.0f) return false;  // a point light
    const float vv = glm::dot(v, v);
    const float along = glm::dot(v, glm::vec3(spot));
    // Rounding can bring the difference slightly below zero when the centre lies on the axis; the
    // clamp avoids a NaN.
    const float off = std::sqrt(std::max(vv - along * along, 0.0f));
    const float sine = std::sqrt(std::max(1.0f - spot.w * spot.w, 0.0f));
    return along < -radius || spot.w * off - sine * along > radius;
}

// The finer test, whose mask decides which lights are actually shaded. It measures from the
// nearest point of the box, so a long thin mesh does not collect every light that its bounding
// sphere would.
uint32_t SceneRenderer::lightsReaching(const WorldBox& box) const {
    // A light adds exactly nothing from its range on (the attenuation's fade reaches zero), so
    // one that misses the box can go. The margin covers rounding in the pixels' positions.
    constexpr float kMargin = 0.05f;
    const FrameUniforms& fu = frameUniforms_;
    // The cone test takes a sphere, so the box is represented by the one around its corners.
    const float radius = glm::length(box.half) + kMargin;
    uint32_t bits = 0;
    for (int i = 0; i < fu.lightCount; ++i) {
        const glm::vec3 v = box.center - glm::vec3(fu.lightPos[i]);
        // Each component is the gap along that axis, and zero where the light lies within the
        // box's extent. Half extents (5, 1, 1) and an offset of (8, 0, 0) leave a gap of 3.
        const glm::vec3 out = glm::max(glm::abs(v) - box.half, 0.0f);  // from the box to the light
        const float reach = fu.lightPos[i].w * 1.001f + kMargin;
        if (glm::dot(out, out) >= reach * reach) continue;
        if (outsideCone(i, v, radius)) continue;  // a spot misses what is behind it or beside its cone
        bits |= 1u << i;
    }
    return bits;
}

// Packs the lights named in the mask into the front of drawLights_ and pads the rest. The result
// holds for one draw and is overwritten by the next call.
void SceneRenderer::fillDrawLights(uint32_t lights) {
    const FrameUniforms& fu = frameUniforms_;
    DrawLights& dl = drawLights_;
    int n = 0;
    for (int i = 0; i < fu.lightCount; ++i) {
        if (!(lights & (1u << i))) continue;
        // The range is not needed in w here, as the colour already carries its inverse square, so
        // w holds a factor that grows as the cone narrows. A 60-degree spot gives 4 / 0.134, about
        // 30; the floor of 1e-3 caps it at 4000.
        dl.pos[n] = glm::vec4(glm::vec3(fu.lightPos[i]), 4.0f / std::max(1.0f - fu.lightSpot[i].w, 1e-3f));
        dl.color[n] = fu.lightColor[i];
        dl.spot[n] = fu.lightSpot[i];
        ++n;
    }
    // Few variants: the slots round up, and the spare ones hold a black light.
    static constexpr int kSlots[] = {1, 2, 3, 4, 6, 8, 12, 16};
    // Five lights take 6 slots and nine take 12. The table ends at 16, so no mask may name more
    // lights than that, or the lookup would run past its end.
    dl.slots = *std::lower_bound(std::begin(kSlots), std::end(kSlots), std::max(n, 1));
    for (; n < dl.slots; ++n) {
        dl.pos[n] = glm::vec4(fu.eye, 1.0f);
        dl.color[n] = glm::vec4(0.0f);
        dl.spot[n] = glm::vec4(0, 0, 1, -2.0f);
    }
}

// Returns the mesh shader for this set of bits, already bound, compiling it on first use. The key
// holds feature flags below kLightSlotShift and the number of light slots above it.
GlShader& SceneRenderer::meshVariant(int bits) {
    auto& slot = meshVariants_[bits];
    if (!slot) {
        std::string defines;
        if (bits & kTextured) defines += "#define TEXTURED\n";
        if (bits & kUnlit) defines += "#define UNLIT\n";
        if (bits & kLightmap) defines += "#define LIGHTMAP\n";
        // The shift recovers the slot count that drawGroups put into the key: 6 slots become
        // "#define LIGHTS 6". Each slot count is therefore a separate program.
        if (bits & kLights) defines += "#define LIGHTS " + std::to_string(bits >> kLightSlotShift) + "\n";
        if (bits & kFogLinear) defines += "#define FOG_LINEAR\n";
        if (bits & kFogExp) defines += "#define FOG_EXP\n";
        if (bits & kFogExp2) defines += "#define FOG_EXP2\n";
        if (bits & kWet) defines += "#define WET\n";
        slot = std::make_unique<GlShader>("mesh", shaders::kMeshVertex, shaders::kMeshFragment, defines);
        // Uniforms go to the bound program, so use() comes first. The texture units never change,
        // so they are set just once for each variant.
        slot->use();
        slot->set("uAlbedo", 0);
        slot->set("uLightmap", 1);
    }
    GlShader& sh = *slot;
    sh.use();
    uint64_t& stamp = variantFrame_[bits];
    // Values common to the whole draw are sent the first time a variant is used in it. This relies
    // on frameUniforms_ staying unchanged once drawing has begun.
    if (stamp != frame_) {
        stamp = frame_;
        const FrameUniforms& fu = frameUniforms_;
        sh.set("uViewProj", fu.viewProj);
        sh.set("uCameraPos", fu.eye);
        sh.set("uAmbient", fu.ambient);
        sh.set("uFog", fu.fog);
        sh.set("uFogColor", fu.fogColor);
        sh.set("uSunDir", fu.sunDir);
        sh.set("uSunColor", fu.sunColor);
        if (bits & kWet) sh.set("uWetness", fu.wetness);
    }
    return sh;
}

// Draws the groups in the order given. With split set, runs lit by enough lights may be divided
// among screen rectangles; draw() asks for this only on the opaque pass.
void SceneRenderer::drawGroups(const std::vector<Group*>& groups, RenderWorld& world, GpuCache& cache,
                               RenderStats& stats, bool split) {
    if (groups.empty()) return;
    // All groups go into one buffer, end to end and in list order. The running offset below
    // depends on that same order to find each group's first instance.
    upload_.clear();
    for (const Group* g : groups) upload_.insert(upload_.end(), g->instances.begin(), g->instances.end());
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    const size_t bytes = upload_.size() * sizeof(Instance);
    // Growth at least doubles: with room for 1000 bytes, a need for 1200 allocates 2000, and a
    // need for 5000 allocates 5000.
    if (bytes > instanceCapacity_) instanceCapacity_ = std::max(bytes, instanceCapacity_ * 2);
    // Fresh storage lets the driver keep the old contents for draws still using them, so the
    // upload need not wait.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW);  // orphan
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), upload_.data());

    constexpr size_t kDrawsPerFlush = 8;  // measured: 8 beat 24 and none on two threads
    size_t offset = 0, draws = 0;
    for (const Group* g : groups) {
        const Material& m = *g->material;
        // An unlit material ignores the frame's fog, wetness and lights as well as its light map.
        int bits = m.unlit ? kUnlit : frameBits_ | (g->lightmap >= 0 ? kLightmap : 0);
        if (!g->lit) bits &= ~kLights;
        // Most materials are plain colours: a texture read costs a software rasteriser about as
        // much as a light on every pixel, so only textured materials sample one.
        if (m.texture) bits |= kTextured;
        glActiveTexture(GL_TEXTURE0);
        // Materials without a texture get the white one, so the unit never keeps the previous
        // group's texture.
        glBindTexture(GL_TEXTURE_2D, cache.texture(m.texture ? *m.texture : *Texture::white()));
        if (m.blend != Material::Blend::Opaque) setBlend(m.blend);
        if (m.doubleSided)
            glDisable(GL_CULL_FACE);
        else
            glEnable(GL_CULL_FACE);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, g->lightmap >= 0
                                         ? cache.texture(*world.lightmaps[static_cast<size_t>(g->lightmap)].lightmapColor)
                                         : cache.texture(*Texture::white()));
        const GpuCache::MeshBuffers& mb = cache.mesh(*g->mesh);
        glBindVertexArray(mb.vao);
        // The attribute pointers below take whatever buffer is bound here, so the instance buffer
        // is bound again after the cache and the VAO have had their turn.
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
        constexpr auto stride = static_cast<GLsizei>(sizeof(Instance));
        // One draw for each run of instances that the same lights reach (the instances are
        // sorted so); unlit groups draw at once.
        const std::vector<Instance>& all = g->instances;
        // Masks 1, 1, 3, 3, 3 give the runs [0, 2) and [2, 5). Without the light bit, masks do not
        // matter and the group is a single run.
        for (size_t first = 0; first < all.size();) {
            size_t end = first + 1;
            if (bits & kLights)
                while (end < all.size() && all[end].lights == all[first].lights) ++end;
            else
                end = all.size();
            // A run lit by several lights, split along the screen's tiles: each part shades only
            // the lights that reach what shows through it.
            parts_.clear();
            if (split && (bits & kLights) && std::popcount(all[first].lights) >= kSplitLights)
                splitByTiles(all.data() + first, all.data() + end, *g->mesh);
            else
                parts_.push_back({{}, kShown | all[first].lights});
            // The scissor stays off when one part carries the run's full mask, since its rectangle
            // may be unset. A single part with fewer lights still needs its rectangle.
            const bool scissor = split && !(parts_.size() == 1 && parts_[0].value == (kShown | all[first].lights));
            // The run's instances, the same for all its parts.
            for (int i = 0; i < 9; ++i) {
                // Starting the pointers at the run's first instance stands in for a base-instance
                // draw call. With offset 10 and first 2, i = 3 points 48 bytes into instance 12.
                // The nine locations are 4 to 12.
                const auto loc = static_cast<GLuint>(4 + i);
                glEnableVertexAttribArray(loc);
                glVertexAttribPointer(loc, 4, GL_FLOAT, GL_FALSE, stride,
                                      reinterpret_cast<void*>((offset + first) * sizeof(Instance) +
                                                              static_cast<size_t>(i) * sizeof(glm::vec4)));
                // Advances the attribute once for each instance instead of each vertex.
                glVertexAttribDivisor(loc, 1);
            }
            if (scissor) glEnable(GL_SCISSOR_TEST);
            for (const ScreenTiles::Part& part : parts_) {
                const uint32_t lights = part.value & ~kShown;
                int runBits = bits;
                if (bits & kLights) {
                    // No light reaches this rectangle, so it takes the variant without local
                    // lights; it still has to be drawn for its other shading.
                    if (lights == 0) {
                        runBits &= ~kLights;
                    } else {
                        // Must run before meshVariant, because the slot count it works out is part
                        // of the shader key.
                        fillDrawLights(lights);
                        runBits |= drawLights_.slots << kLightSlotShift;
                    }
                }
                GlShader& sh = meshVariant(runBits);
                // Material values are sent for every part, since each part may use a different
                // program.
                sh.set("uColor", m.color);
                sh.set("uEmission", m.emission);
                sh.set("uTexST", glm::vec4(m.textureScale, m.textureOffset));
                if (runBits & kLights) {
                    sh.setArray("uLightPos", drawLights_.pos, drawLights_.slots);
                    sh.setArray("uLightColor", drawLights_.color, drawLights_.slots);
                    sh.setArray("uLightSpot", drawLights_.spot, drawLights_.slots);
                }
                if (scissor) glScissor(part.rect.x, part.rect.y, part.rect.width, part.rect.height);
                const auto count = static_cast<GLsizei>(end - first);
                glDrawElementsInstanced(GL_TRIANGLES, mb.indexCount, GL_UNSIGNED_INT, nullptr, count);
                ++stats.drawCalls;
                ++stats.sceneDrawCalls;
                // llvmpipe bins every draw on this thread and shades only once the work is flushed:
                // handing it over every few draws lets its threads shade the first ones while the
                // rest are still being set up, instead of idling until the frame ends.
                if (++draws % kDrawsPerFlush == 0) glFlush();
            }
            // Otherwise the last rectangle would also cut off the following runs, the sky and the
            // next glClear.
            if (scissor) glDisable(GL_SCISSOR_TEST);
            first = end;
        }
        // Counted on the instances after slicing, so each slice adds the lights it has itself.
        if (bits & kLights)
            for (const Instance& inst : all) stats.lightPairs += static_cast<size_t>(std::popcount(inst.lights));
        offset += all.size();
    }
    glActiveTexture(GL_TEXTURE0);
}

// Turns particles and trails into world-space triangles on the CPU, in one vertex array. Batches
// are consecutive ranges of it, so drawSprites can draw each with a single call.
void SceneRenderer::buildSprites(const Camera& camera, RenderWorld& world, RenderStats& stats) {
    spriteVertices_.clear();
    spriteBatches_.clear();
    const Transform& ct = camera.transform();
    const glm::vec3 right = ct.right(), up = ct.up(), eye = ct.position();

    // Opens a new batch only when the material or kind differs from the last batch. The kind
    // matters because untextured particles and trails fall back to different textures.
    auto batchFor = [&](const Material* m, bool particles) {
        if (spriteBatches_.empty() || spriteBatches_.back().material != m || spriteBatches_.back().particles != particles)
            spriteBatches_.push_back({m, particles, spriteVertices_.size(), 0});
    };
    auto push = [&](const glm::vec3& p, const glm::vec2& uv, const glm::vec4& c) {
        // Counts into the last batch, so batchFor must be called before any vertex is pushed.
        spriteVertices_.push_back({p, uv, c});
        ++spriteBatches_.back().count;
    };
    auto quad = [&](const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d, const glm::vec2& uva,
                    const glm::vec2& uvb, const glm::vec2& uvc, const glm::vec2& uvd, const glm::vec4& ca,
                    const glm::vec4& cb, const glm::vec4& cc, const glm::vec4& cd) {
        // Splits the quad into triangles a, b, c and a, c, d; corners must be given in order
        // around its edge.
        push(a, uva, ca);
        push(b, uvb, cb);
        push(c, uvc, cc);
        push(a, uva, ca);
        push(c, uvc, cc);
        push(d, uvd, cd);
    };

    // A copy is sorted, so the world's own list keeps its order.
    std::vector<ParticleSystem*>& systems = spriteSystems_;
    systems.assign(world.particleSystems.items().begin(), world.particleSystems.items().end());
    std::sort(systems.begin(), systems.end(), [](const ParticleSystem* a, const ParticleSystem* b) {
        // Sorting by material puts systems that share one next to each other, so they merge into
        // one batch. Those without a material sort under 0, and ids settle ties.
        const uint64_t ma = a->material ? a->material->serial() : 0, mb = b->material ? b->material->serial() : 0;
        return ma != mb ? ma < mb : a->id() < b->id();
    });
    for (ParticleSystem* ps : systems) {
        if (ps->particleCount() == 0) continue;
        const Material* m = ps->material ? ps->material.get() : defaultParticleMaterial_.get();
        batchFor(m, true);
        const bool stretched = ps->renderMode == ParticleSystem::RenderMode::Stretched;
        for (const auto& p : ps->particles()) {
            const glm::vec3 c = ps->worldPosition(p);
            const float size = ps->currentSize(p);
            const float h = 0.5f * size;
            const glm::vec4 col = ps->currentColor(p);
            if (stretched) {
                // Head at the particle, tail behind it along its motion, turned to the camera.
                const glm::vec3 v = ps->worldVelocity(p);
                const float speed = glm::length(v);
                // A particle at rest has no direction, so the camera's up vector is used and the
                // quad still faces the viewer.
                const glm::vec3 dir = speed > 1e-5f ? v / speed : up;
                // Size 0.5 with lengthScale 2, plus speed 10 with velocityScale 0.1, gives a tail
                // 2 long.
                const glm::vec3 tail = dir * (size * ps->lengthScale + speed * ps->velocityScale);
                // The side is perpendicular to both the motion and the line to the eye. Seen
                // straight along its motion, the cross product vanishes and the camera's right
                // vector replaces it.
                glm::vec3 side = glm::cross(dir, eye - c);
                const float len = glm::length(side);
                side = (len > 1e-6f ? side / len : right) * h;
                quad(c - tail - side, c - tail + side, c + side, c - side, {0, 1}, {1, 1}, {1, 0}, {0, 0}, col, col, col,
                     col);
                continue;
            }
            const glm::vec3 r = right * h, u = up * h;
            quad(c - r - u, c + r - u, c + r + u, c - r + u, {0, 1}, {1, 1}, {1, 0}, {0, 0}, col, col, col, col);
        }
        stats.particles += ps->particleCount();
    }

    const double now = Time::timeAsDouble();
    std::vector<glm::vec3>& pts = trailPoints_;
    std::vector<double>& times = trailTimes_;
    for (TrailRenderer* t : world.trails.items()) {
        pts.clear();
        times.clear();
        for (const TrailRenderer::Point& p : t->points()) {
            pts.push_back(p.position);
            times.push_back(p.time);
        }
        // Joins the trail to the object's present position. The head is skipped when the last
        // recorded point is already there, which avoids a segment of no length.
        if (t->emitting) {
            const glm::vec3 head = t->transform().position();
            if (pts.empty() || glm::distance(pts.back(), head) > 1e-4f) {
                pts.push_back(head);
                times.push_back(now);
            }
        }
        // A segment needs two points, and widthAt divides by the trail's time, so it must be above
        // zero.
        if (pts.size() < 2 || t->time <= 0.0f) continue;
        batchFor(t->material ? t->material.get() : defaultTrailMaterial_.get(), false);
        // Blends by age: with a time of 2 seconds, a point 0.5 seconds old has f = 0.25, so widths
        // from 1 to 0 give 0.75, returned as a half width of 0.375. Times are subtracted as
        // doubles to keep precision late in a long run.
        auto widthAt = [&](size_t i) {
            const float f = std::clamp(static_cast<float>((now - times[i]) / static_cast<double>(t->time)), 0.0f, 1.0f);
            return std::pair{0.5f * glm::mix(t->startWidth, t->endWidth, f), glm::mix(t->startColor, t->endColor, f)};
        };
        // Takes the direction from the point before to the point after, so the ribbon turns evenly
        // at a bend. At either end the missing neighbour is replaced by the point itself.
        auto sideAt = [&](size_t i) {
            const glm::vec3 dir = pts[std::min(i + 1, pts.size() - 1)] - pts[i > 0 ? i - 1 : 0];
            glm::vec3 s = glm::cross(dir, eye - pts[i]);
            const float len = glm::length(s);
            return len > 1e-6f ? s / len : right;
        };
        glm::vec3 prevSide = sideAt(0);
        auto [prevW, prevC] = widthAt(0);
        for (size_t i = 1; i < pts.size(); ++i) {
            const glm::vec3 side = sideAt(i);
            auto [w, c] = widthAt(i);
            // The texture runs once along the trail, from 0 at the first point to 1 at the last:
            // five points make steps of 0.25.
            const float u0 = static_cast<float>(i - 1) / static_cast<float>(pts.size() - 1);
            const float u1 = static_cast<float>(i) / static_cast<float>(pts.size() - 1);
            quad(pts[i - 1] - prevSide * prevW, pts[i - 1] + prevSide * prevW, pts[i] + side * w, pts[i] - side * w,
                 {u0, 0}, {u0, 1}, {u1, 1}, {u1, 0}, prevC, prevC, c, c);
            // The next quad starts from exactly this edge, so neighbouring segments share their
            // corners and leave no gap.
            prevSide = side;
            prevW = w;
            prevC = c;
            ++stats.trailSegments;
        }
    }
}

// Uploads the vertices from buildSprites and draws its batches in order. The batches hold raw
// material pointers, so it must run while those materials are alive.
void SceneRenderer::drawSprites(GpuCache& cache, const glm::mat4& viewProj, RenderStats& stats) {
    if (spriteVertices_.empty()) return;
    glBindVertexArray(spriteVao_);
    glBindBuffer(GL_ARRAY_BUFFER, spriteVbo_);
    const size_t bytes = spriteVertices_.size() * sizeof(SpriteVertex);
    if (bytes > spriteCapacity_) spriteCapacity_ = std::max(bytes, spriteCapacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(spriteCapacity_), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), spriteVertices_.data());

    sprite_->use();
    sprite_->set("uViewProj", viewProj);
    sprite_->set("uTex", 0);
    glEnable(GL_BLEND);
    // Sprites are hidden by opaque meshes but write no depth, so overlapping ones all blend.
    glDepthMask(GL_FALSE);
    glActiveTexture(GL_TEXTURE0);
    for (const SpriteBatch& b : spriteBatches_) {
        const Material& m = *b.material;
        const Texture& tex = m.texture ? *m.texture : (b.particles ? *defaultParticleMaterial_->texture : *Texture::white());
        glBindTexture(GL_TEXTURE_2D, cache.texture(tex));
        sprite_->set("uColor", m.color);
        sprite_->set("uEmission", m.emission);
        // Blending is on for every sprite, so an Opaque material is drawn with alpha blending.
        setBlend(m.blend == Material::Blend::Opaque ? Material::Blend::Transparent : m.blend);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
        ++stats.drawCalls;
        ++stats.sceneDrawCalls;
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

}  // namespace engine
