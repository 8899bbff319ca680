#pragma once

#include <memory>

#include "engine/render/RenderWorldMember.h"
#include "engine/render/VolumeProfile.h"

namespace engine {

// A global post-processing volume: its profile's active overrides are applied to the whole
// picture after the scene is drawn. With several enabled volumes, the highest priority wins
// (ties: the one made first).
class PostProcessVolume : public RenderWorldMember {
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

protected:
    void join(RenderWorld& world, int& slot) override;
    void leave(RenderWorld& world, int& slot) override;
};

}  // namespace engine
