/*
 * Turns the faces a MeshBuilder gathered by slot into at most two meshes, one lit and one glowing,
 * and hangs them under a game object. Colours are written into the vertices, which lets many slots
 * share one mesh and one material. bake() consumes the builder's contents, bakedOnce() puts that
 * off until the first use, and attach() creates child objects for whichever meshes exist. The
 * materials are single shared instances, so a change to one shows on everything drawn with it.
 */
#include "content/models/Visuals.h"

#include <algorithm>
#include <limits>
#include <map>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace content {

namespace {

// Joins the non-empty slots on one side of the glow divide: those named in slots when wantGlow is
// true, the rest when it is false. The two calls in bake() therefore split the faces with none
// lost or doubled.
std::shared_ptr<engine::Mesh> weld(const std::map<std::string, MeshData>& parts, const Visuals::Palette& palette,
                                   const std::set<std::string>& slots, bool wantGlow, bool uvFromXZ) {
    MeshData all;
    size_t vertices = 0, indices = 0;
    for (const auto& [slot, m] : parts)
        if (!m.empty() && (slots.count(slot) != 0) == wantGlow) {
            vertices += m.vertices.size();
            indices += m.indices.size();
        }
    // Room for every part at once: a scene load welds a few hundred thousand vertices.
    all.vertices.reserve(vertices);
    all.indices.reserve(indices);
    // The condition must match the counting loop above, or the reserved room would not fit what is
    // appended.
    for (const auto& [slot, m] : parts)
        if (!m.empty() && (slots.count(slot) != 0) == wantGlow) all.append(m, glm::vec4(palette(slot), 1.0f));
    // Null stands for "nothing to draw" and makes attach() skip that child.
    if (all.empty()) return nullptr;
    if (uvFromXZ) {
        // The bounds start inside out, so the first vertex sets both.
        glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
        for (const auto& v : all.vertices) {
            lo = glm::min(lo, glm::vec2(v.position.x, v.position.z));
            hi = glm::max(hi, glm::vec2(v.position.x, v.position.z));
        }
        // The floor on the span avoids dividing by zero when a piece has no extent along an axis.
        // For x from -4 to 4, a vertex at x = 2 gets u = 6 / 8 = 0.75.
        const glm::vec2 span = glm::max(hi - lo, glm::vec2(1e-3f));
        for (auto& v : all.vertices) v.uv = (glm::vec2(v.position.x, v.position.z) - lo) / span;
    }
    return std::make_shared<engine::Mesh>(std::move(all.vertices), std::move(all.indices));
}

}  // namespace

Visuals::Baked Visuals::bake(MeshBuilder& builder, const Palette& palette, const std::set<std::string>& glowSlots,
                             bool uvFromXZ) {
    // The builder keeps its lists' memory for the next bake (see MeshBuilder::clear).
    Baked b;
    // Both welds read the builder's slots, so they have to come before clear().
    b.lit = weld(builder.slots(), palette, glowSlots, false, uvFromXZ);
    b.glow = weld(builder.slots(), palette, glowSlots, true, false);
    builder.clear();
    return b;
}

std::function<const Visuals::Baked&()> Visuals::bakedOnce(std::function<void(MeshBuilder&)> build, Palette palette,
                                                          std::set<std::string> glowSlots) {
    // Held by shared pointer so that copies of the returned function use one result. The reference
    // it returns stays valid as long as one of those copies lives.
    auto baked = std::make_shared<std::optional<Baked>>();
    return [baked, build = std::move(build), palette = std::move(palette),
            glowSlots = std::move(glowSlots)]() -> const Baked& {
        if (!*baked) {
            MeshBuilder b;
            build(b);
            *baked = bake(b, palette, glowSlots);
        }
        return **baked;
    };
}

engine::MeshRenderer* Visuals::attach(engine::GameObject& parent, const Baked& baked, const std::string& name,
                                      std::shared_ptr<engine::Material> glow) {
    engine::Scene& scene = *parent.scene();
    engine::MeshRenderer* lit = nullptr;
    if (baked.lit) {
        // The child takes the layer its parent has now; a later change on the parent is not
        // followed here.
        auto& obj = scene.createObject(name, &parent);
        obj.setLayer(parent.layer());
        lit = &obj.addComponent<engine::MeshRenderer>(baked.lit, litMaterial());
    }
    if (baked.glow) {
        auto& obj = scene.createObject(name + "Glow", &parent);
        obj.setLayer(parent.layer());
        obj.addComponent<engine::MeshRenderer>(baked.glow, glow ? std::move(glow) : glowMaterial());
    }
    return lit;
}

std::shared_ptr<engine::Material> Visuals::litMaterial() {
    // Plain white, as the slot colours are already in the vertices.
    static const auto m = engine::Material::make(glm::vec4(1.0f));
    return m;
}

std::shared_ptr<engine::Material> Visuals::glowMaterial() {
    // Lit like everything else, plus its own glow; the fog still covers it, so a lamp far
    // down the road never shines through the haze.
    static const auto m = engine::Material::emissive(glm::vec4(1.0f), glm::vec3(0.9f, 0.75f, 0.45f));
    return m;
}

std::shared_ptr<engine::Material> Visuals::whiteGlowMaterial() {
    static const auto m = engine::Material::emissive(glm::vec4(1.0f), glm::vec3(1.0f, 0.97f, 0.88f));
    return m;
}

std::shared_ptr<engine::Material> Visuals::redGlowMaterial() {
    static const auto m = engine::Material::emissive(glm::vec4(1.0f), glm::vec3(0.85f, 0.06f, 0.03f));
    return m;
}

}  // namespace content
