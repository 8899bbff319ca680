#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "content/data/Theme.h"
#include "content/data/Tuning.h"
#include "content/models/Visuals.h"

namespace engine {
class Template;
class Texture;
}  // namespace engine

namespace content {

// The roadside scenery: pieces along +Z from Z = 0 to the piece length, from the road's edge out
// to the horizon. Each piece has its own seeded layout of the theme's props, a ground cover that
// carries the piece's baked light (tree and building shadows) and the far terrain.
class EnvironmentPieces {
public:
    struct Layout {
        // Where props stand and how tall they are, for the baked shadows.
        struct Shade {
            glm::vec2 xz;
            float radius;
            float height;
        };
        std::vector<Shade> shades;
        std::vector<glm::vec3> lampHeads;  // under each street lamp's head, for its light
    };

    // A round patch of the piece (its own coordinates) where no prop stands: a scene that puts
    // something of its own by the road keeps it in view.
    struct Clearing {
        glm::vec2 centre{0.0f};
        float radius = 0.0f;
        bool holds(const glm::vec3& p) const {
            return radius > 0.0f && glm::distance(glm::vec2(p.x, p.z), centre) < radius;
        }
    };

    // The props of piece `index` (its layout repeats for a given index).
    static Layout props(MeshBuilder& b, int index, float length, const Theme& theme, Theme::Lighting lighting,
                        const Clearing& clearing);
    static Layout props(MeshBuilder& b, int index, float length, const Theme& theme, Theme::Lighting lighting) {
        return props(b, index, length, theme, lighting, Clearing());
    }
    static void groundCover(MeshBuilder& b, float length, const Theme& theme);
    static void terrain(MeshBuilder& b, float length, const Theme& theme);
    // The ground cover's light map: sunlight with soft shadows where props stand.
    static std::shared_ptr<engine::Texture> bakeLightmap(const Layout& layout, float length, Theme::Lighting lighting,
                                                         const Tuning::Light& light);
    // Whether piece `index` carries baked light.
    static bool hasBakedLight(int index) { return index % 2 == 0; }

    // What a piece draws with: its meshes, its ground cover's light map (even pieces) and where
    // its lamps' lights go. Never changed once baked, so scenes may share one.
    struct Baked {
        Visuals::Baked props, cover, terrain;
        std::shared_ptr<engine::Texture> lightmap;
        std::vector<glm::vec3> lampHeads;
    };
    static Baked bake(int index, float length, const Tuning::Light& light, const Theme& theme, Theme::Lighting lighting,
                      const Clearing& clearing);

    // The stored inactive template of piece `index`: its meshes are made on the first copy; a
    // piece of the game's own themes with no clearing is baked once per process.
    static engine::Template makeTemplate(int index, const Tuning& tuning, const Theme& theme, Theme::Lighting lighting,
                                         const Clearing& clearing);
    static engine::Template makeTemplate(int index, const Tuning& tuning, const Theme& theme, Theme::Lighting lighting);

    // The ground cover spans X in [-kCoverHalfWidth, kCoverHalfWidth]; the road runs through it.
    static constexpr float kCoverHalfWidth = 90.0f;
    static constexpr float kRoadClearance = 8.8f;
    // Baked light is stored divided by this, so sunlit ground brighter than 1 fits a texture.
    static constexpr float kLightmapRange = 2.0f;
};

}  // namespace content
