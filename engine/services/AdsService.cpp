/*
 * Picks the ads service that callers get: the engine's own if present, else the offline one.
 */
#include "engine/services/AdsService.h"

#include "engine/core/Engine.h"
#include "engine/services/OfflineAdsService.h"

namespace engine {

AdsService& AdsService::current() {
    Engine& engine = Engine::current();
    if (auto* s = engine.system<AdsService>()) return *s;
    return engine.ensureSystem<OfflineAdsService>();
}

}  // namespace engine
