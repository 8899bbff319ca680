/*
 * Finds a volume in two ways: applied() ranks those registered in the render world that have a
 * profile, while first() searches the active objects of the loaded scenes.
 */
#include "engine/render/PostProcessVolume.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/RenderWorld.h"

namespace engine {

PostProcessVolume* PostProcessVolume::applied() {
    auto* world = RenderWorld::find();
    if (!world) return nullptr;
    PostProcessVolume* best = nullptr;
    for (PostProcessVolume* v : world->volumes.items()) {
        if (!v->profile) continue;
        // Comparing ids on equal priority makes the choice independent of the list's order.
        if (!best || v->priority > best->priority || (v->priority == best->priority && v->id() < best->id())) best = v;
    }
    return best;
}

PostProcessVolume* PostProcessVolume::first() {
    // Walks the scenes rather than asking the registry: a script's creation hook may look
    // before the volume's own object has woken up.
    if (!Engine::exists()) return nullptr;
    PostProcessVolume* found = nullptr;
    for (Scene* scene : Engine::current().scenes().loadedScenes()) {
        scene->forEachObject([&](GameObject& obj) {
            // The walk over a scene has no early exit, so after a match the remaining objects
            // return at once and the first one found is kept.
            if (found || !obj.activeInHierarchy()) return;
            if (auto* v = obj.getComponent<PostProcessVolume>(); v && v->enabled()) found = v;
        });
        if (found) break;
    }
    return found;
}

void PostProcessVolume::join(RenderWorld& world, int& slot) { world.volumes.add(this, slot); }
void PostProcessVolume::leave(RenderWorld& world, int& slot) { world.volumes.remove(slot); }

}  // namespace engine
