/*
 * Builds an object tree from a template, inside a construction bracket on the engine that closes
 * only once the tree is built and posed. The overload taking just a parent computes a world pose
 * and goes through the same path.
 */
#include "engine/core/Template.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace engine {

GameObject& Template::instantiate(const glm::vec3& position, const glm::quat& rotation, GameObject* parent) const {
    Engine& e = Engine::current();
    Scene& scene = parent && parent->scene() ? *parent->scene() : SceneManager::activeScene();
    e.beginConstruction();
    GameObject* root = nullptr;
    try {
        root = &scene.createObject(name_, parent);
        root->setActive(active_);
        if (build_) build_(*root);
        // Set after the builder, so this pose replaces one the builder gave the root.
        root->transform().setPosition(position);
        root->transform().setRotation(rotation);
    } catch (...) {
        // The bracket must close on a throw too, or the engine would stay in construction.
        e.endConstruction();
        throw;
    }
    e.endConstruction();
    return *root;
}

GameObject& Template::instantiate(GameObject* parent) const {
    if (!parent) return instantiate(position_, rotation_);
    GameObject& g = instantiate(parent->transform().transformPoint(position_),
                                parent->transform().rotation() * rotation_, parent);
    return g;
}

GameObject& instantiate(const Template& t, const glm::vec3& position, const glm::quat& rotation, GameObject* parent) {
    return t.instantiate(position, rotation, parent);
}

void destroy(GameObject& obj) { Engine::current().destroy(obj); }
void destroy(Component& c) { Engine::current().destroy(c); }

}  // namespace engine
