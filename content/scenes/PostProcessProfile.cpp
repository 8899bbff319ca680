#include "content/scenes/PostProcessProfile.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Bloom.h"
#include "engine/render/ColorAdjustments.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/Vignette.h"
#include "engine/render/VolumeProfile.h"

namespace content {

namespace {
// The authored look. Bloom picks out what is lit beyond white (head and tail lights, lit
// windows at night, the sun on bright paint) with a soft halo, and leaves a day sky alone;
// the vignette only darkens the corners, away from the road and the display.
void author(engine::VolumeProfile& p) {
    auto& bloom = p.add<engine::Bloom>();
    bloom.active = false;
    bloom.threshold = 0.8f;
    bloom.intensity = 0.8f;
    bloom.scatter = 0.65f;
    bloom.tint = glm::vec3(1.0f);
    auto& vignette = p.add<engine::Vignette>();
    vignette.active = false;
    vignette.color = glm::vec3(0.0f);
    vignette.center = glm::vec2(0.5f);
    vignette.intensity = 0.3f;
    vignette.smoothness = 0.45f;
    vignette.rounded = false;
    auto& color = p.add<engine::ColorAdjustments>();
    color.active = false;
    color.postExposure = 0.0f;
    color.contrast = 0.0f;
    color.colorFilter = glm::vec3(1.0f);
    color.hueShift = 0.0f;
    color.saturation = 0.0f;
}
}  // namespace

std::shared_ptr<engine::VolumeProfile> PostProcessProfile::shared() {
    static const std::shared_ptr<engine::VolumeProfile> profile = [] {
        auto p = std::make_shared<engine::VolumeProfile>();
        author(*p);
        return p;
    }();
    return profile;
}

void PostProcessProfile::resetToAuthored() { author(*shared()); }

engine::PostProcessVolume& PostProcessProfile::addTo(engine::Scene& scene) {
    return scene.createObject("PostProcess").addComponent<engine::PostProcessVolume>(shared());
}

}  // namespace content
