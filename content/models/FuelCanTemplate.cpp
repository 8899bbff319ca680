#include "content/models/FuelCanTemplate.h"

#include <memory>
#include <optional>
#include <string>

#include "content/models/Visuals.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Template.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "game/condition/FuelPickUpManager.h"
#include "content/scenes/FuelPickupCounter.h"

namespace content {

namespace {

constexpr float kWidth = 1.0f, kHeight = 1.3f, kDepth = 0.46f;

// A jerrycan standing on its base centre, its broad face toward the road ahead (-Z): the body with
// bevelled top edges, the three-bar handle, the spout with its cap, and a cross pressed into
// each broad face. Slots "can", "canRib", "canHandle", "canGlow".
void jerrycan(MeshBuilder& b) {
    const float y0 = -kHeight * 0.5f;
    b.box("can", glm::vec3(0, y0 + (kHeight - 0.14f) * 0.5f, 0), glm::vec3(kWidth, kHeight - 0.14f, kDepth));
    b.taperedBox("can", glm::vec3(0, y0 + kHeight - 0.14f, 0), glm::vec2(kWidth, kDepth),
                 glm::vec2(kWidth - 0.16f, kDepth - 0.1f), 0.14f);
    // A rim around the middle and the cross on both broad faces.
    b.box("canRib", glm::vec3(0, y0 + kHeight * 0.45f, 0), glm::vec3(kWidth + 0.04f, 0.06f, kDepth + 0.04f));
    for (float side : {-1.0f, 1.0f}) {
        const float z = side * (kDepth * 0.5f + 0.012f);
        for (float tilt : {-38.0f, 38.0f})
            b.box("canGlow", glm::vec3(0, y0 + kHeight * 0.45f, z), glm::vec3(0.95f, 0.09f, 0.03f),
                  engine::euler(0.0f, 0.0f, tilt));
    }
    // The handle: three bars across the top, towards the back corner.
    const float top = y0 + kHeight;
    for (float x : {-0.3f, 0.0f, 0.3f})
        b.box("canHandle", glm::vec3(x - 0.12f, top + 0.07f, 0), glm::vec3(0.07f, 0.14f, 0.12f));
    b.box("canGlow", glm::vec3(-0.12f, top + 0.17f, 0), glm::vec3(0.72f, 0.08f, 0.14f));
    // The spout at the front corner, leaning out, with its cap.
    b.cylinder("canHandle", glm::vec3(0.34f, top - 0.04f, 0), 0.08f, 0.22f, 8, glm::normalize(glm::vec3(0.5f, 1, 0)));
    b.cylinder("canGlow", glm::vec3(0.43f, top + 0.15f, 0), 0.1f, 0.08f, 8, glm::normalize(glm::vec3(0.5f, 1, 0)));
}

glm::vec3 color(const std::string& slot) {
    if (slot == "can") return glm::vec3(0.86f, 0.10f, 0.06f);
    if (slot == "canRib") return glm::vec3(0.55f, 0.05f, 0.04f);
    if (slot == "canHandle") return glm::vec3(0.16f, 0.16f, 0.17f);
    return glm::vec3(1.0f, 0.86f, 0.25f);  // canGlow
}

// A warm yellow glow bright enough to bloom, so the can shows far down a night road.
std::shared_ptr<engine::Material> glowMaterial() {
    static const auto m = engine::Material::emissive(glm::vec4(1.0f), glm::vec3(1.5f, 1.05f, 0.2f));
    return m;
}

}  // namespace

engine::Template FuelCanTemplate::make(const Tuning::FuelCans& cans) {
    auto cache = std::make_shared<std::optional<Visuals::Baked>>();
    engine::Template tmpl(
        "FuelCan",
        [cans, cache](engine::GameObject& can) {
            if (!*cache) {
                MeshBuilder b;
                jerrycan(b);
                *cache = Visuals::bake(b, color, {"canGlow"});
            }
            can.setLayer(engine::LayerMask::IgnoreRaycast);
            auto& box = can.addComponent<engine::BoxCollider>();
            box.setIsTrigger(true);
            box.setSize(cans.trigger);
            // Before the can's own component, which switches the can off on a pickup.
            can.addComponent<FuelPickupCounter>();
            auto& manager = can.addComponent<game::FuelPickUpManager>();
            manager.setSinMagnitude(cans.sinMagnitude);
            manager.setSinSpeed(cans.sinSpeed);
            manager.setYposOffset(cans.yposOffset);
            Visuals::attach(can, **cache, "Can", glowMaterial());
        },
        false);
    tmpl.setPosition(glm::vec3(0.0f, -30.0f, -220.0f));  // parked out of sight until placed
    return tmpl;
}

std::vector<engine::Template> FuelCanTemplate::pool(const Tuning::FuelCans& cans) {
    const engine::Template can = make(cans);
    return std::vector<engine::Template>(static_cast<size_t>(cans.poolSize > 0 ? cans.poolSize : 0), can);
}

}  // namespace content
