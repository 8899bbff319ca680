#pragma once

#include <memory>

#include "engine/core/Script.h"
#include "engine/render/AnimationClip.h"

namespace content {

// The menu camera's two idle sways, one about the title view and one about the showroom view.
// Each begins at the pose its glide ends on, so when the camera arrives and its animation plays
// again it sways on from there instead of jumping back to the other view.
class MenuCameraClips : public engine::Script {
public:
    std::shared_ptr<engine::AnimationClip> idle;
    std::shared_ptr<engine::AnimationClip> showroom;

    void onStart() override;
    void useIdle();
    void useShowroom();

private:
    void use(const std::shared_ptr<engine::AnimationClip>& clip);
};

}  // namespace content
