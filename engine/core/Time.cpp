/*
 * Static access to the current engine's clock. Nothing is stored here: each call asks the engine
 * anew, and setTimeScale is the only one that changes it.
 */
#include "engine/core/Time.h"

#include "engine/core/Engine.h"

namespace engine {

float Time::deltaTime() { return Engine::current().deltaTime(); }
float Time::unscaledDeltaTime() { return Engine::current().unscaledDeltaTime(); }
// A float loses precision with size: from 131072 seconds on, its steps are 1/64 s.
float Time::time() { return static_cast<float>(Engine::current().gameTime()); }
double Time::timeAsDouble() { return Engine::current().gameTime(); }
float Time::unscaledTime() { return static_cast<float>(Engine::current().unscaledTime()); }
float Time::timeScale() { return Engine::current().timeScale(); }
void Time::setTimeScale(float scale) { Engine::current().setTimeScale(scale); }
uint64_t Time::frameCount() { return Engine::current().frameCount(); }
uint64_t Time::physicsStepCount() { return Engine::current().physicsSteps(); }
bool Time::inPhysicsStep() { return Engine::current().inPhysicsStep(); }

}  // namespace engine
