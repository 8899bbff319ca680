/*
 * Creates objects and places them in the ownership tree, where a scene owns its roots and a parent
 * owns its children. takeRoot and addRoot together move a root, with all below it, from one scene
 * to another.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

Scene::~Scene() = default;

GameObject& Scene::createObject(std::string name, GameObject* parent) {
    Engine& e = Engine::current();
    // The parent's scene wins over this one, so a child belongs to the same scene as its parent.
    std::unique_ptr<GameObject> obj(new GameObject(std::move(name), parent ? parent->scene() : this, e.nextId()));
    GameObject& ref = *obj;
    if (parent) {
        ref.parent_ = parent;
        ref.activeInHierarchy_ = parent->activeInHierarchy_;
        parent->children_.push_back(std::move(obj));
    } else {
        roots_.push_back(std::move(obj));
    }
    if (e.constructing()) {
        // A child of a parent that is not live yet is not noted itself; the noted object is the
        // top of the new subtree.
        if (!parent || parent->live_) e.noteConstructed(ref);
    } else {
        ref.live_ = parent ? parent->live_ : true;
    }
    Transform::markChanged();
    return ref;
}

void Scene::forEachObject(const std::function<void(GameObject&)>& fn) const {
    std::vector<GameObject*> stack;
    // Pushed in reverse so that the last-in, first-out stack visits roots, and children below, in
    // their stored order.
    for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) stack.push_back(it->get());
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        // Runs before the children are read, so children that fn adds to this object are visited
        // too. The stack holds plain pointers: fn must not destroy objects still waiting on it.
        fn(*g);
        for (size_t i = g->childCount(); i-- > 0;) stack.push_back(&g->child(i));
    }
}

// Null when obj is not a root of this scene; otherwise the caller becomes the owner.
std::unique_ptr<GameObject> Scene::takeRoot(GameObject& obj) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [&](const auto& p) { return p.get() == &obj; });
    if (it == roots_.end()) return nullptr;
    auto owned = std::move(*it);
    roots_.erase(it);
    return owned;
}

void Scene::addRoot(std::unique_ptr<GameObject> obj) {
    obj->setSceneRecursive(this);
    roots_.push_back(std::move(obj));
}

}  // namespace engine
