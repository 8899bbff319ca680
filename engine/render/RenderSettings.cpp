/*
 * Looks the settings up afresh in the current engine's render world.
 */
#include "engine/render/RenderSettings.h"

#include "engine/render/RenderWorld.h"

namespace engine {

RenderSettings& RenderSettings::current() { return RenderWorld::current().settings; }

}  // namespace engine
