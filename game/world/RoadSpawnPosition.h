#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Script.h"
#include "engine/core/Template.h"

namespace game {

// A marker that road objects may carry; it holds road templates for the designer and does
// nothing at run time.
class RoadSpawnPosition : public engine::Script {
public:
    void onEnable() override {}

    void setRoadCollections(std::vector<engine::Template> templates) { roadCollections = std::move(templates); }
    const std::vector<engine::Template>& templates() const { return roadCollections; }

private:
    std::vector<engine::Template> roadCollections;
    glm::vec3 lastRoadCollectionPart{0.0f};
};

}  // namespace game
