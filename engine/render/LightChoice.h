#pragma once

#include <cstddef>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

class Light;
struct Frustum;

// Picks the point and spot lights a frame can shade with. A light whose reach lies wholly
// outside the view lights nothing on screen and is left out; of the rest, those reaching
// nearest the eye (distance minus range) come first, ties by creation order. Keeps its storage
// from frame to frame.
class LightChoice {
public:
    // `lights` may hold directional and switched-off lights too; they are skipped.
    const std::vector<const Light*>& choose(const std::vector<Light*>& lights, const Frustum& view,
                                            const glm::vec3& eye, size_t maxLights);

private:
    std::vector<const Light*> chosen_;
};

}  // namespace engine
