/*
 * Hands a script's routine and delayed-call requests to the current engine, passing the script
 * along so that bulk stops and cancels name their owner.
 */
#include "engine/core/Script.h"

#include "engine/core/Engine.h"

namespace engine {

Script::RoutineId Script::startRoutine(Routine routine) { return Engine::current().startRoutine(*this, std::move(routine)); }

// Id 0 means a routine that ended in its first step, so a stored result can be passed unchecked.
void Script::stopRoutine(RoutineId id) {
    if (id) Engine::current().stopRoutine(id);
}

void Script::stopAllRoutines() { Engine::current().stopRoutines(*this); }

void Script::scheduleInvoke(const InvokeKey& key, InvokeCall call, float delay, float repeat) {
    Engine::current().scheduleInvoke(*this, key, call, delay, repeat);
}

void Script::cancelInvokes(const InvokeKey& key, bool all) { Engine::current().cancelInvokes(*this, key, all); }

bool Script::hasInvoke(const InvokeKey& key) const { return Engine::current().hasInvoke(*this, key); }

}  // namespace engine
