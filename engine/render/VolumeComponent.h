#pragma once

namespace engine {

// One override of a post-processing profile. Switching `active` takes effect on the next frame.
class VolumeComponent {
public:
    virtual ~VolumeComponent() = default;
    bool active = true;
};

}  // namespace engine
