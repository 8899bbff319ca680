#include "content/models/FuelCanTemplate.h"

#include <memory>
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

// Drawn larger than life, so it reads from far down the road; the pickup volume is the tuning's.
constexpr float kScale = 1.4f;
constexpr float kWidth = 1.0f * kScale, kHeight = 1.3f * kScale, kDepth = 0.46f * kScale;

glm::vec3 v(float x, float y, float z) { return glm::vec3(x, y, z) * kScale; }

// A jerrycan standing on its base centre, its broad face toward the road ahead (-Z): the body with
// bevelled top edges, the three-bar handle, the spout with its cap, and a cross pressed into
// each broad face. Slots "can", "canRib", "canHandle", "canGlow".
void jerrycan(MeshBuilder& b) {
    const float y0 = -kHeight * 0.5f;
    const float bevel = 0.14f * kScale;
    b.box("can", glm::vec3(0, y0 + (kHeight - bevel) * 0.5f, 0), glm::vec3(kWidth, kHeight - bevel, kDepth));
    b.taperedBox("can", glm::vec3(0, y0 + kHeight - bevel, 0), glm::vec2(kWidth, kDepth),
                 glm::vec2(kWidth - 0.16f * kScale, kDepth - 0.1f * kScale), bevel);
    // A rim around the middle and the cross on both broad faces.
    const float middle = y0 + kHeight * 0.45f;
    b.box("canRib", glm::vec3(0, middle, 0), glm::vec3(kWidth, 0, kDepth) + v(0.04f, 0.06f, 0.04f));
    for (float side : {-1.0f, 1.0f}) {
        const float z = side * (kDepth * 0.5f + 0.012f * kScale);
        for (float tilt : {-38.0f, 38.0f})
            b.box("canGlow", glm::vec3(0, middle, z), v(0.95f, 0.09f, 0.03f), engine::euler(0.0f, 0.0f, tilt));
    }
    // The handle: three bars across the top, towards the back corner.
    const float top = y0 + kHeight;
    for (float x : {-0.3f, 0.0f, 0.3f}) b.box("canHandle", glm::vec3(0, top, 0) + v(x - 0.12f, 0.07f, 0), v(0.07f, 0.14f, 0.12f));
    b.box("canGlow", glm::vec3(0, top, 0) + v(-0.12f, 0.17f, 0), v(0.72f, 0.08f, 0.14f));
    // The spout at the front corner, leaning out, with its cap.
    const glm::vec3 lean = glm::normalize(glm::vec3(0.5f, 1, 0));
    b.cylinder("canHandle", glm::vec3(0, top, 0) + v(0.34f, -0.04f, 0), 0.08f * kScale, 0.22f * kScale, 8, lean);
    b.cylinder("canGlow", glm::vec3(0, top, 0) + v(0.43f, 0.15f, 0), 0.1f * kScale, 0.08f * kScale, 8, lean);
}

glm::vec3 canColor(const std::string& slot) {
    if (slot == "can") return glm::vec3(0.86f, 0.10f, 0.06f);
    if (slot == "canRib") return glm::vec3(0.55f, 0.05f, 0.04f);
    if (slot == "canHandle") return glm::vec3(0.16f, 0.16f, 0.17f);
    return glm::vec3(1.0f, 0.86f, 0.25f);  // canGlow
}

// A warm yellow glow bright enough to bloom, so the can shows far down a night road.
std::shared_ptr<engine::Material> canGlowMaterial() {
    static const auto m = engine::Material::emissive(glm::vec4(1.0f), glm::vec3(1.5f, 1.05f, 0.2f));
    return m;
}

}  // namespace

engine::Template FuelCanTemplate::make(const Tuning::FuelCans& cans) {
    auto meshes = Visuals::bakedOnce(jerrycan, canColor, {"canGlow"});
    engine::Template tmpl(
        "FuelCan",
        [cans, meshes](engine::GameObject& can) {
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
            Visuals::attach(can, meshes(), "Can", canGlowMaterial());
        },
        false);
    tmpl.setPosition(glm::vec3(0.0f, -30.0f, -220.0f));  // parked out of sight until placed
    return tmpl;
}

}  // namespace content
