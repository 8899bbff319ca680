#include "app/GameBoot.h"

#include "app/UsageError.h"
#include "content/SceneRegistry.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/services/Reachability.h"

namespace app {

void GameBoot::prepare(engine::Engine& engine, const CommonOptions& common) {
    if (!common.dataDir.empty()) engine::Application::setDataDirOverride(common.dataDir);
    if (!common.network.empty() && common.network != "wifi" && common.network != "carrier" && common.network != "none")
        throw UsageError("--network must be wifi, carrier or none, not '" + common.network + "'");
    if (auto network = engine::Reachability::parse(common.network)) engine::Reachability::setOverride(*network);
    else engine::Reachability::clearOverride();
    content::SceneRegistry::registerAll(engine.scenes());
}

const char* GameBoot::defaultScene() { return content::SceneRegistry::defaultDrivingScene(); }

}  // namespace app
