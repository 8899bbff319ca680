/*
 * Builds the road and its roadside once, when the script is created, as children of its own
 * object. The road is a single baked piece, while the roadside is a row of pieces laid end to end
 * from roadStart, each with the props near the clearing left out.
 */
#include "content/scenes/MenuScenery.h"

#include <cmath>

#include "content/data/Tuning.h"
#include "content/models/EnvironmentPieces.h"
#include "content/models/RoadPieces.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"

namespace content {

void MenuScenery::onCreate() {
    const Tuning& tuning = Tuning::standard();
    const Theme& look = Theme::get(theme);
    const float length = roadEnd - roadStart;
    auto& road = gameObject().scene()->createObject("MenuRoad", &gameObject());
    road.transform().setLocalPosition(glm::vec3(0, 0, roadStart));
    RoadPieces::dress(road, RoadPieces::bake(1, length, tuning.road, look, Theme::Lighting::Day), length, tuning.road);

    const float piece = tuning.environment.pieceLength;
    // Rounded up, so a length that is no multiple of the piece is still covered and the last piece
    // reaches past roadEnd.
    const int pieces = static_cast<int>(std::ceil(length / piece));
    for (int i = 0; i < pieces; ++i) {
        const float origin = roadStart + piece * static_cast<float>(i);
        // Moves the clearing into the piece's own space: a centre at z 10 lies at 170 for the
        // piece whose origin is -160.
        const EnvironmentPieces::Clearing clearing{clearingCentre - glm::vec2(0.0f, origin), clearingRadius};
        const engine::Template t = EnvironmentPieces::makeTemplate(i, tuning, look, Theme::Lighting::Day, clearing);
        engine::GameObject& side = t.instantiate(glm::vec3(0, 0, origin),
                                                 glm::quat(1, 0, 0, 0), &gameObject());
        side.setActive(true);
    }
}

}  // namespace content
