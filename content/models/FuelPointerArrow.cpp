#include "content/models/FuelPointerArrow.h"

#include <memory>
#include <string>

#include "content/models/Visuals.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Scene.h"
#include "engine/render/Material.h"
#include "game/condition/FuelPointerUI.h"

namespace content {

namespace {

// Pointing along +Z, lying flat, centred on the pointer; big enough to read beside the car from
// the chase camera. Slot "arrow".
void arrow(MeshBuilder& b) {
    constexpr float s = 1.6f;
    b.box("arrow", glm::vec3(0, 0, -0.3f) * s, glm::vec3(0.3f, 0.12f, 0.9f) * s);
    for (float side : {-1.0f, 1.0f})
        b.box("arrow", glm::vec3(side * 0.26f, 0, 0.3f) * s, glm::vec3(0.3f, 0.12f, 0.82f) * s,
              engine::euler(0.0f, -side * 45.0f, 0.0f));
}

std::shared_ptr<engine::Material> arrowGlowMaterial() {
    // The fuel bar's orange, bright enough to read against a sunny road.
    static const auto m = engine::Material::emissive(glm::vec4(1.0f), glm::vec3(0.9f, 0.22f, 0.0f));
    return m;
}

}  // namespace

engine::GameObject& FuelPointerArrow::build(engine::Scene& scene, const Tuning::FuelPointer& t) {
    auto& obj = scene.createObject("FuelPointer");
    obj.setLayer(engine::LayerMask::IgnoreRaycast);
    auto& pointer = obj.addComponent<game::FuelPointerUI>();
    pointer.setPositionOffset(t.positionOffset);
    pointer.setDistance(t.distance);
    pointer.setLerpSpeed(t.lerpSpeed);
    // Tipped up toward the camera behind and above the car: flat, it would be seen edge on.
    auto& tilt = scene.createObject("Arrow", &obj);
    tilt.setLayer(obj.layer());
    tilt.transform().setLocalRotation(engine::euler(-55.0f, 0.0f, 0.0f));
    MeshBuilder b;
    arrow(b);
    Visuals::attach(tilt, Visuals::bake(b, [](const std::string&) { return glm::vec3(1.0f, 0.42f, 0.05f); }, {"arrow"}),
                    "Mesh", arrowGlowMaterial());
    return obj;
}

}  // namespace content
