/*
 * Keeps the object tree consistent: parents own their children, scenes own the roots, and each
 * node caches whether it and all its ancestors are active. Changes to a parent or an active flag
 * go through refreshActivity, which updates that cache down the tree and tells the engine about
 * live objects. New components are handed to the engine to be registered and woken. Searches walk
 * the loaded scenes and leave out objects awaiting destruction.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace engine {

GameObject::GameObject(std::string name, Scene* scene, uint64_t id)
    : name_(std::move(name)), scene_(scene), id_(id), transform_(*this) {}

GameObject::~GameObject() {
    components_.clear();
    children_.clear();
}

bool GameObject::isDead(const Component& c) { return c.destroyed(); }

void GameObject::setLayer(int layer) {
    layer = std::clamp(layer, 0, 31);
    if (layer == layer_) return;
    layer_ = layer;
    // Counted only on a real change, so setting the same layer again does not make query caches
    // stale.
    ++layerChanges_;
}

void GameObject::setLayerRecursively(int layer) {
    setLayer(layer);
    for (auto& ch : children_) ch->setLayerRecursively(layer);
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    refreshActivity(parent_ ? parent_->activeInHierarchy_ : true);
    Transform::markChanged();
}

void GameObject::refreshActivity(bool parentActive) {
    const bool now = parentActive && activeSelf_;
    // An unchanged result ends the walk, since the children's state depends on this object only
    // through this flag.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    if (live_ && !destroyPending_ && Engine::exists()) Engine::current().activityChanged(*this, now);
    // A hook run above may add children or switch this object again, so the loop goes by index and
    // passes the flag's current value rather than the earlier result.
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->refreshActivity(activeInHierarchy_);
}

void GameObject::setSceneRecursive(Scene* scene) {
    scene_ = scene;
    for (auto& ch : children_) ch->setSceneRecursive(scene);
}

void GameObject::setParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    for (GameObject* p = newParent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    // Read before relinking, because the world pose depends on the old parent chain.
    const glm::vec3 worldPos = transform_.position();
    const glm::quat worldRot = transform_.rotation();
    Transform* oldParentTransform = parent_ ? &parent_->transform_ : nullptr;

    // Holds ownership between the two lists; erasing the old slot without moving the pointer out
    // first would delete this object.
    std::unique_ptr<GameObject> self;
    if (parent_) {
        auto& sib = parent_->children_;
        auto it = std::find_if(sib.begin(), sib.end(), [&](const auto& p) { return p.get() == this; });
        self = std::move(*it);
        sib.erase(it);
    } else {
        self = scene_->takeRoot(*this);
    }
    parent_ = newParent;
    transform_.moveWatchers(oldParentTransform, newParent ? &newParent->transform_ : nullptr);
    if (newParent) {
        newParent->children_.push_back(std::move(self));
        if (newParent->scene_ != scene_) setSceneRecursive(newParent->scene_);
    } else {
        scene_->addRoot(std::move(self));
    }
    // Only position and rotation are restored; world scale may differ under the new parent.
    if (worldPositionStays) {
        transform_.setPosition(worldPos);
        transform_.setRotation(worldRot);
    }
    transform_.touch();
    // Comes last so that activity hooks see the finished move. An active object placed under an
    // inactive parent becomes inactive here.
    refreshActivity(parent_ ? parent_->activeInHierarchy_ : true);
}

GameObject* GameObject::findChild(std::string_view name) const {
    for (const auto& ch : children_)
        if (ch->name_ == name && !ch->destroyPending_) return ch.get();
    return nullptr;
}

GameObject* GameObject::findDescendant(std::string_view name) const {
    for (const auto& ch : children_) {
        // Each child is tested before its own subtree, yet a match deep under the first child wins
        // over a direct second child.
        if (ch->name_ == name && !ch->destroyPending_) return ch.get();
        if (GameObject* g = ch->findDescendant(name)) return g;
    }
    return nullptr;
}

GameObject& GameObject::root() {
    GameObject* g = this;
    while (g->parent_) g = g->parent_;
    return *g;
}

void GameObject::attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.owner_ = this;
    Engine& e = Engine::current();
    e.registerComponent(c);
    // Stored before waking, so creation hooks can already find the component on its object.
    components_.push_back(std::move(component));
    e.wakeComponent(c);
}

namespace {
template <class F>
GameObject* searchActive(GameObject& obj, F&& match) {
    // Cuts off the whole subtree, as nothing below an inactive object can be active.
    if (!obj.activeInHierarchy() || obj.destroyed()) return nullptr;
    if (match(obj)) return &obj;
    for (size_t i = 0; i < obj.childCount(); ++i)
        if (GameObject* g = searchActive(obj.child(i), match)) return g;
    return nullptr;
}
}  // namespace

GameObject* GameObject::find(std::string_view name) {
    for (Scene* s : Engine::current().scenes().loadedScenes())
        for (const auto& r : s->roots())
            if (GameObject* g = searchActive(*r, [&](GameObject& o) { return o.name() == name; })) return g;
    return nullptr;
}

GameObject* GameObject::findWithTag(std::string_view tag) {
    for (Scene* s : Engine::current().scenes().loadedScenes())
        for (const auto& r : s->roots())
            if (GameObject* g = searchActive(*r, [&](GameObject& o) { return o.tag() == tag; })) return g;
    return nullptr;
}

std::vector<GameObject*> GameObject::loadedRoots() {
    std::vector<GameObject*> out;
    // Inactive roots are included; callers filter by activity themselves.
    for (Scene* s : Engine::current().scenes().loadedScenes())
        for (const auto& r : s->roots())
            if (!r->destroyed()) out.push_back(r.get());
    return out;
}

std::vector<GameObject*> GameObject::findGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    for (Scene* s : Engine::current().scenes().loadedScenes())
        s->forEachObject([&](GameObject& o) {
            if (o.activeInHierarchy() && !o.destroyed() && o.tag() == tag) out.push_back(&o);
        });
    return out;
}

}  // namespace engine
