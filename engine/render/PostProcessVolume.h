#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/render/VolumeProfile.h"

namespace engine {

class RenderWorld;

// A global post-processing volume: its profile's active overrides are applied to the whole
// picture after the scene is drawn. With several enabled volumes, the highest priority wins
// (ties: the one made first).
class PostProcessVolume : public Component {
public:
    PostProcessVolume() = default;
    explicit PostProcessVolume(std::shared_ptr<VolumeProfile> p) : profile(std::move(p)) {}

    std::shared_ptr<VolumeProfile> profile;
    float weight = 1.0f;  // 0..1, how strongly the overrides apply
    float priority = 0.0f;

    // The volume the renderer applies, or null.
    static PostProcessVolume* applied();
    // The first enabled volume on an active object in the loaded scenes, or null.
    static PostProcessVolume* first();

    void onEnable() override;
    void onDisable() override;

private:
    RenderWorld* world_ = nullptr;
    int slot_ = -1;
};

}  // namespace engine
