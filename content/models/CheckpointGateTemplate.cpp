#include "content/models/CheckpointGateTemplate.h"

#include <memory>
#include <string>

#include "content/models/RoadPieces.h"
#include "content/models/Visuals.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Template.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "game/scoring/CheckpointManager.h"

namespace content {

namespace {

// Just beyond the barriers, so nothing on the road can touch a post.
constexpr float kPostX = RoadPieces::kBarrierInner + RoadPieces::kBarrierDepth + 0.6f;
constexpr float kBannerBottom = 5.0f, kBannerHeight = 1.2f;
// The volume: the whole road between the barriers, as high as a lorry, a car length deep.
const glm::vec3 kTrigger(2.0f * RoadPieces::kBarrierInner, 6.0f, 1.5f);

// Slots "gatePost", "gateDark", "gateLight", "gateGlow".
void gate(MeshBuilder& b) {
    const float top = kBannerBottom + kBannerHeight;
    for (float side : {-1.0f, 1.0f}) {
        b.box("gatePost", glm::vec3(side * kPostX, (top + 0.3f) * 0.5f, 0), glm::vec3(0.5f, top + 0.3f, 0.5f));
        b.box("gateGlow", glm::vec3(side * kPostX, 1.2f, 0), glm::vec3(0.54f, 0.16f, 0.54f));
        b.box("gateGlow", glm::vec3(side * kPostX, 2.6f, 0), glm::vec3(0.54f, 0.16f, 0.54f));
    }
    // The banner: two rows of squares, chequered, facing both ways.
    const int columns = 16;
    const float width = 2.0f * kPostX, cell = width / static_cast<float>(columns), row = kBannerHeight * 0.5f;
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < columns; ++c) {
            const float x = -kPostX + cell * (static_cast<float>(c) + 0.5f);
            b.box((r + c) % 2 ? "gateDark" : "gateLight",
                  glm::vec3(x, kBannerBottom + row * (static_cast<float>(r) + 0.5f), 0), glm::vec3(cell, row, 0.2f));
        }
    b.box("gateGlow", glm::vec3(0, kBannerBottom - 0.1f, 0), glm::vec3(width, 0.2f, 0.26f));
    b.box("gatePost", glm::vec3(0, top + 0.05f, 0), glm::vec3(width + 0.5f, 0.1f, 0.3f));
}

glm::vec3 gateColor(const std::string& slot) {
    if (slot == "gatePost") return glm::vec3(0.2f, 0.22f, 0.26f);
    if (slot == "gateDark") return glm::vec3(0.06f, 0.06f, 0.07f);
    if (slot == "gateLight") return glm::vec3(0.95f, 0.95f, 0.93f);
    return glm::vec3(0.45f, 0.95f, 1.0f);  // gateGlow, the colour of the checkpoint pop-up
}

std::shared_ptr<engine::Material> gateGlowMaterial() {
    static const auto m = engine::Material::emissive(glm::vec4(1.0f), glm::vec3(0.35f, 1.1f, 1.4f));
    return m;
}

}  // namespace

engine::Template CheckpointGateTemplate::make() {
    auto meshes = Visuals::bakedOnce(gate, gateColor, {"gateGlow"});
    engine::Template tmpl(
        "CheckpointGate",
        [meshes](engine::GameObject& root) {
            root.setLayer(engine::LayerMask::IgnoreRaycast);
            auto& box = root.addComponent<engine::BoxCollider>();
            box.setIsTrigger(true);
            box.setCenter(glm::vec3(0, kTrigger.y * 0.5f, 0));
            box.setSize(kTrigger);
            root.addComponent<game::CheckpointManager>();
            Visuals::attach(root, meshes(), "Gate", gateGlowMaterial());
        },
        false);
    tmpl.setPosition(glm::vec3(0.0f, -30.0f, -240.0f));  // parked out of sight until placed
    return tmpl;
}

}  // namespace content
