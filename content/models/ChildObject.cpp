/*
 * Creates a named object under a parent, in the parent's scene, and places it relative to that
 * parent.
 */
#include "content/models/ChildObject.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace content {

engine::GameObject& ChildObject::make(engine::GameObject& parent, const char* name, const glm::vec3& localPosition) {
    auto& g = parent.scene()->createObject(name, &parent);
    g.transform().setLocalPosition(localPosition);
    return g;
}

}  // namespace content
