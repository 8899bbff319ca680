#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>

#include <glm/glm.hpp>

#include "engine/render/MeshBuilder.h"

namespace engine {
class GameObject;
class Material;
class Mesh;
class MeshRenderer;
}  // namespace engine

namespace content {

// Content builds its pieces with the engine's mesh builder, through these names.
using MeshBuilder = engine::MeshBuilder;
using MeshData = engine::MeshData;

// Turns what a MeshBuilder collected into drawable meshes: every slot's faces get the slot's
// palette colour as vertex colour and all lit slots weld into one mesh, so a prop, a car body or
// a road piece draws in one call; slots that glow (lamp heads, lit windows) go into a second,
// unlit mesh. Meshes and materials are shared by every copy of a template.
class Visuals {
public:
    using Palette = std::function<glm::vec3(const std::string& slot)>;

    struct Baked {
        std::shared_ptr<engine::Mesh> lit;
        std::shared_ptr<engine::Mesh> glow;
    };

    // uvFromXZ: the lit mesh's UV spans its own X/Z extent (for light maps laid over a piece).
    static Baked bake(MeshBuilder& builder, const Palette& palette, const std::set<std::string>& glowSlots = {},
                      bool uvFromXZ = false);
    // Meshes a template bakes the first time it builds a copy and shares with every later copy.
    static std::function<const Baked&()> bakedOnce(std::function<void(MeshBuilder&)> build, Palette palette,
                                                   std::set<std::string> glowSlots = {});
    // Adds a child "<name>" (and "<name>Glow") carrying the baked meshes; returns the lit renderer
    // or null when there was none. The glow mesh draws with `glow`, the warm lamp glow if none.
    static engine::MeshRenderer* attach(engine::GameObject& parent, const Baked& baked,
                                        const std::string& name = "Mesh",
                                        std::shared_ptr<engine::Material> glow = nullptr);

    static std::shared_ptr<engine::Material> litMaterial();
    static std::shared_ptr<engine::Material> glowMaterial();
    // Headlamps: a cool white glow.
    static std::shared_ptr<engine::Material> whiteGlowMaterial();
    // Tail and brake lamps: the same glow, in red.
    static std::shared_ptr<engine::Material> redGlowMaterial();
};

}  // namespace content
