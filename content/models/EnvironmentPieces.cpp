#include "content/models/EnvironmentPieces.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <string>
#include <tuple>

#include "content/models/BakeCache.h"
#include "content/models/CarEffects.h"
#include "content/models/ChildObject.h"
#include "content/models/PropShapes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "game/world/PrefabLightmapData.h"

namespace content {

namespace {

// A small deterministic source per piece, so a layout never depends on the run's random state.
struct Dice {
    uint32_t s;
    explicit Dice(uint32_t seed) : s(seed * 2654435761u + 0x9E3779B9u) {}
    float next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return static_cast<float>(s >> 8) / 16777216.0f;
    }
    float range(float a, float b) { return a + (b - a) * next(); }
    int count(float density) {
        const int whole = static_cast<int>(density);
        return whole + (next() < density - static_cast<float>(whole) ? 1 : 0);
    }
};

constexpr float kCoverY = -0.01f;

}  // namespace

EnvironmentPieces::Layout EnvironmentPieces::props(MeshBuilder& b, int index, float length, const Theme& theme,
                                                   Theme::Lighting lighting, const Clearing& clearing) {
    Layout out;
    // A prop in the clearing still takes its dice, so the rest of the layout stays where it was.
    MeshBuilder discard;
    auto at = [&](const glm::vec3& p) -> MeshBuilder& { return clearing.holds(p) ? discard : b; };
    auto shade = [&](const glm::vec3& p, float radius, float height) {
        if (!clearing.holds(p)) out.shades.push_back({glm::vec2(p.x, p.z), radius, height});
    };
    const bool night = lighting == Theme::Lighting::Night;
    for (float side : {-1.0f, 1.0f}) {
        Dice d(static_cast<uint32_t>(index * 7919 + (side > 0 ? 31 : 0) + static_cast<int>(theme.kind()) * 104729));
        const bool seaSide = theme.hasSea() && side > 0;
        const float maxX = seaSide ? 40.0f : 75.0f;
        auto z = [&] { return d.range(1.0f, length - 1.0f); };

        for (int i = 0, n = d.count(theme.density("pine")); i < n; ++i) {
            const float r = d.next();
            const glm::vec3 p(side * (11.5f + (maxX - 11.5f) * r * r), 0, z());
            const float size = d.range(0.8f, 1.45f);
            PropShapes::pine(at(p), p, size, d.next());
            shade(p, 1.9f * size, 7.5f * size);
        }
        for (int i = 0, n = d.count(theme.density("roundTree")); i < n; ++i) {
            const glm::vec3 p(side * d.range(11.5f, std::min(maxX, 60.0f)), 0, z());
            const float size = d.range(0.8f, 1.3f);
            PropShapes::roundTree(at(p), p, size, d.next());
            shade(p, 1.6f * size, 5.0f * size);
        }
        for (int i = 0, n = d.count(theme.density("palm")); i < n; ++i) {
            const glm::vec3 p(side * d.range(10.8f, 30.0f), 0, z());
            const float size = d.range(0.9f, 1.25f);
            PropShapes::palm(at(p), p, size, d.next());
            shade(p, 1.8f * size, 6.5f * size);
        }
        for (int i = 0, n = d.count(theme.density("rock")); i < n; ++i) {
            const glm::vec3 p(side * d.range(10.5f, maxX * 0.7f), 0, z());
            const float size = d.range(0.5f, 1.6f);
            PropShapes::rock(at(p), p, size, d.next());
            shade(p, 1.0f * size, 1.1f * size);
        }
        for (int i = 0, n = d.count(theme.density("cabin")); i < n; ++i) {
            const glm::vec3 p(side * d.range(19.0f, 30.0f), 0, d.range(10.0f, length - 10.0f));
            PropShapes::cabin(at(p), p, -side, d.next());
            shade(p, 3.6f, 4.4f);
        }
        for (int i = 0, n = d.count(theme.density("house")); i < n; ++i) {
            const float slot = length / static_cast<float>(std::max(n, 1));
            const glm::vec3 p(side * d.range(17.0f, 24.0f), 0, slot * (static_cast<float>(i) + 0.5f));
            const float variety = d.next();
            PropShapes::house(at(p), p, -side, variety);
            shade(p, 4.5f, 4.0f + variety * 3.0f);
        }
        for (int i = 0, n = d.count(theme.density("tower")); i < n; ++i) {
            const float slot = length / static_cast<float>(std::max(n, 1));
            const glm::vec3 p(side * d.range(20.0f, 40.0f), 0, slot * (static_cast<float>(i) + 0.5f));
            const int floors = 4 + static_cast<int>(d.next() * 11.0f);
            PropShapes::tower(at(p), p, floors, d.next());
            shade(p, 7.0f, 3.2f * static_cast<float>(floors));
        }
        // Lamps: the theme's own, plus a few on every road at night.
        const int lamps = d.count(theme.density("lamp") + (night ? 1.0f : 0.0f));
        for (int i = 0; i < lamps; ++i) {
            const float slot = length / static_cast<float>(lamps);
            const glm::vec3 base(side * 9.6f, 0, slot * (static_cast<float>(i) + 0.5f));
            if (clearing.holds(base)) continue;
            PropShapes::lamp(b, base, -side);
            out.lampHeads.push_back(base + glm::vec3(-side * 2.1f, 7.15f, 0));
        }
    }
    return out;
}

void EnvironmentPieces::groundCover(MeshBuilder& b, float length, const Theme& theme) {
    for (float side : {-1.0f, 1.0f}) {
        const bool seaSide = theme.hasSea() && side > 0;
        const float nearOuter = 32.0f;
        const float outer = seaSide ? 46.0f : kCoverHalfWidth;
        b.flat("verge", glm::vec3(side * (kRoadClearance + nearOuter) * 0.5f, kCoverY, length * 0.5f),
               glm::vec2(nearOuter - kRoadClearance, length));
        b.flat("terrain", glm::vec3(side * (nearOuter + outer) * 0.5f, kCoverY - 0.02f, length * 0.5f),
               glm::vec2(outer - nearOuter, length));
    }
}

void EnvironmentPieces::terrain(MeshBuilder& b, float length, const Theme& theme) {
    constexpr float farOuter = 700.0f;
    for (float side : {-1.0f, 1.0f}) {
        if (theme.hasSea() && side > 0) {
            b.flat("sea", glm::vec3((46.0f + farOuter) * 0.5f, -0.35f, length * 0.5f), glm::vec2(farOuter - 46.0f, length));
            continue;
        }
        b.flat("terrainFar", glm::vec3(side * (kCoverHalfWidth + farOuter) * 0.5f, -0.1f, length * 0.5f),
               glm::vec2(farOuter - kCoverHalfWidth, length));
    }
}

std::shared_ptr<engine::Texture> EnvironmentPieces::bakeLightmap(const Layout& layout, float length,
                                                                 Theme::Lighting lighting, const Tuning::Light& light) {
    constexpr int w = 128, h = 48;
    auto tex = std::make_shared<engine::Texture>(w, h);
    // The light of the run configuration's sun and ambient for that time of day, falling on
    // flat ground; in shadow only the ambient and a little sky light remain.
    const bool night = lighting == Theme::Lighting::Night;
    const glm::vec3 ambient = night ? glm::vec3(0.1585084f, 0.1647939f, 0.245283f) : glm::vec3(0.6886792f, 0.606058f, 0.5489943f);
    const glm::vec3 sun = (night ? glm::vec3(0.24f, 0.58f, 0.73f) : glm::vec3(1.0f, 0.9788977f, 0.9292453f)) *
                          light.intensity * std::sin(glm::radians(light.pitch));
    const glm::vec3 lit = ambient + sun, shadow = ambient + sun * 0.15f;
    // Shadows fall the way the light travels, longer the lower it stands.
    const float yaw = glm::radians(light.yaw);
    const glm::vec2 away(std::sin(yaw), std::cos(yaw));
    const float reach = 1.0f / std::tan(glm::radians(std::max(light.pitch, 10.0f)));
    // Each shade darkens only the pixels within its circle: visit those, not the whole map.
    const auto pixelX = [](int px) { return -kCoverHalfWidth + (static_cast<float>(px) + 0.5f) / w * 2.0f * kCoverHalfWidth; };
    const auto pixelY = [length](int py) { return (static_cast<float>(py) + 0.5f) / h * length; };
    // A pixel range surely holding [lo, hi] of a coordinate (one pixel of slack either side).
    const auto span = [](float lo, float hi, float origin, float size, int n, int& first, int& last) {
        first = std::clamp(static_cast<int>(std::floor((lo - origin) / size * static_cast<float>(n))) - 1, 0, n);
        last = std::clamp(static_cast<int>(std::ceil((hi - origin) / size * static_cast<float>(n))) + 1, 0, n);
    };
    std::vector<float> shade(static_cast<size_t>(w) * h, 0.0f);
    for (const auto& s : layout.shades) {
        const glm::vec2 c = s.xz + away * (s.height * 0.45f * reach);
        const float r = s.radius * 1.15f;
        int x0, x1, y0, y1;
        span(c.x - r, c.x + r, -kCoverHalfWidth, 2.0f * kCoverHalfWidth, w, x0, x1);
        span(c.y - r, c.y + r, 0.0f, length, h, y0, y1);
        for (int py = y0; py < y1; ++py)
            for (int px = x0; px < x1; ++px) {
                const float d = glm::length(glm::vec2(pixelX(px), pixelY(py)) - c) / r;
                float& v = shade[static_cast<size_t>(py) * w + static_cast<size_t>(px)];
                if (d < 1.0f) v = std::max(v, 1.0f - d * d);
            }
    }
    for (int py = 0; py < h; ++py)
        for (int px = 0; px < w; ++px) {
            const float sh = shade[static_cast<size_t>(py) * w + static_cast<size_t>(px)];
            const glm::vec3 v = (lit + (shadow - lit) * sh) / kLightmapRange;
            tex->setPixel(px, py, glm::vec4(glm::min(v, glm::vec3(1.0f)), 1.0f));
        }
    tex->markChanged();
    return tex;
}

engine::Template EnvironmentPieces::makeTemplate(int index, const Tuning& tuning, const Theme& theme,
                                                 Theme::Lighting lighting) {
    return makeTemplate(index, tuning, theme, lighting, Clearing());
}

EnvironmentPieces::Baked EnvironmentPieces::bake(int index, float length, const Tuning::Light& light, const Theme& theme,
                                                 Theme::Lighting lighting, const Clearing& clearing) {
    auto palette = [&](const std::string& slot) { return theme.color(lighting, slot); };
    const std::set<std::string> glow =
        lighting == Theme::Lighting::Night ? std::set<std::string>{"window", "lampHead"} : std::set<std::string>{};
    Baked c;
    // One builder for every road piece this thread bakes: after the first its lists have room. A
    // piece with a clearing (a menu's scenery) gets one of its own, so the memory kept does not
    // grow with whichever scenery a menu happens to show.
    thread_local MeshBuilder roadside;
    MeshBuilder own;
    MeshBuilder& b = clearing.radius > 0.0f ? own : roadside;
    b.clear();
    const Layout layout = props(b, index, length, theme, lighting, clearing);
    c.props = Visuals::bake(b, palette, glow);
    c.lampHeads = layout.lampHeads;
    groundCover(b, length, theme);
    if (hasBakedLight(index)) {
        // The light map holds the light divided by its range; the colours make up for it.
        c.cover = Visuals::bake(
            b, [&](const std::string& slot) { return palette(slot) * kLightmapRange; }, {}, true);
        c.lightmap = bakeLightmap(layout, length, lighting, light);
    } else {
        c.cover = Visuals::bake(b, palette, {}, true);
    }
    terrain(b, length, theme);
    for (int i = 0; i < 2; ++i) {
        // Low hills on the far land; the seed keeps them with the piece.
        const float side = i == 0 ? -1.0f : 1.0f;
        if (theme.hasSea() && side > 0) continue;
        const float fx = 120.0f + static_cast<float>((index * 37 + i * 53) % 130);
        const float h = 6.0f + static_cast<float>((index * 11 + i * 7) % 14);
        PropShapes::hill(b, glm::vec3(side * fx, 0, length * 0.5f), glm::vec2(70.0f, length * 0.9f), h);
    }
    c.terrain = Visuals::bake(b, palette);
    return c;
}

namespace {

// Everything a piece without a clearing is made from.
using PieceKey = std::tuple<Theme::Kind, Theme::Lighting, int, float, float, float, float>;

BakeCache<PieceKey, EnvironmentPieces::Baked>& pieceCache() {
    // Room for several maps' pieces, day and night.
    static BakeCache<PieceKey, EnvironmentPieces::Baked> cache(48);
    return cache;
}

}  // namespace

engine::Template EnvironmentPieces::makeTemplate(int index, const Tuning& tuning, const Theme& theme,
                                                 Theme::Lighting lighting, const Clearing& clearing) {
    auto cache = std::make_shared<std::shared_ptr<const Baked>>();
    const Theme* th = &theme;
    const float length = tuning.environment.pieceLength;
    const Tuning::Light light = tuning.light;
    const std::string name = std::string(Theme::kindName(theme.kind())) +
                             (lighting == Theme::Lighting::Day ? "Day" : "Night") + std::to_string(index);
    // Pieces of the game's own themes with nothing cleared are the same in every scene: made once.
    // A clearing belongs to one scene's layout, so those pieces stay with their template.
    const bool shared = clearing.radius <= 0.0f && th == &Theme::get(theme.kind());
    engine::Template t(
        name,
        [=](engine::GameObject& root) {
            if (!*cache) {
                const auto make = [&] { return bake(index, length, light, *th, lighting, clearing); };
                if (shared)
                    *cache = pieceCache().get(
                        PieceKey{th->kind(), lighting, index, length, light.pitch, light.yaw, light.intensity}, make);
                else
                    *cache = std::make_shared<const Baked>(make());
            }
            const Baked& c = **cache;
            engine::Scene& scene = *root.scene();
            scene.createObject("SpawnPoint", &root).transform().setLocalPosition(glm::vec3(0, 0, length));
            Visuals::attach(root, c.terrain, "Terrain");
            engine::MeshRenderer* cover = Visuals::attach(root, c.cover, "GroundCover");
            Visuals::attach(root, c.props, "Props");
            // Lit lamps light the road at night; they come and go with their piece.
            if (lighting == Theme::Lighting::Night)
                for (const glm::vec3& head : c.lampHeads)
                    CarEffects::streetLight(ChildObject::make(root, "StreetLight", head), th->color(lighting, "lampHead"));
            if (c.lightmap && cover) {
                auto& baked = root.addComponent<game::PrefabLightmapData>();
                baked.setRendererInfo({{cover, 0, glm::vec4(1.0f, 1.0f, 0.0f, 0.0f)}});
                baked.setLightmaps(std::vector<std::shared_ptr<engine::Texture>>{c.lightmap});
            }
        },
        false);
    t.setPosition(glm::vec3(0, 0, -100.0f));
    return t;
}

}  // namespace content
