#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/RecycledBlocks.h"
#include "engine/core/Transform.h"

namespace engine {

class Component;
class Scene;

// A node of a scene: name, tag, layer, own active flag, parent and children, a transform and
// components. Objects are created through Scene::createObject (or a template) and owned by their
// parent or their scene.
class GameObject {
public:
    // The parts of a tree, kept in recycled memory: a road piece laid and passed every few
    // seconds then costs the heap nothing once the first few have come and gone.
    using Children = std::vector<std::unique_ptr<GameObject>, RecycledAllocator<std::unique_ptr<GameObject>>>;
    using Components = std::vector<std::unique_ptr<Component>, RecycledAllocator<std::unique_ptr<Component>>>;
    static void* operator new(std::size_t size) { return RecycledBlocks::objects().allocate(size); }
    static void operator delete(void* p, std::size_t size) noexcept { RecycledBlocks::objects().release(p, size); }

    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer);
    void setLayerRecursively(int layer);
    // Counts layer changes of any object, so query caches (physics rays) can tell they are stale.
    static uint64_t layerChangeCount() { return layerChanges_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    Scene* scene() const { return scene_; }
    uint64_t id() const { return id_; }
    bool destroyed() const { return destroyPending_; }
    // True once the builder that made this object has finished; hooks run only on live objects.
    bool live() const { return live_; }

    GameObject* parent() const { return parent_; }
    size_t childCount() const { return children_.size(); }
    GameObject& child(size_t i) const { return *children_[i]; }
    const Children& children() const { return children_; }
    void setParent(GameObject* newParent, bool worldPositionStays = true);
    GameObject* findChild(std::string_view name) const;       // direct child
    GameObject* findDescendant(std::string_view name) const;  // depth first, self excluded
    GameObject& root();

    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        attach(std::move(owned));
        return ref;
    }
    template <class T>
    T* getComponent() const {
        for (const auto& c : components_)
            if (auto* t = castTo<T>(c.get()); t && !isDead(*c)) return t;
        return nullptr;
    }
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = getComponent<T>()) return t;
        for (const auto& ch : children_)
            if (auto* t = ch->getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (const auto& c : components_)
            if (auto* t = castTo<T>(c.get()); t && !isDead(*c)) out.push_back(t);
        for (const auto& ch : children_) ch->getComponentsInChildren<T>(out, includeInactive);
    }
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        getComponentsInChildren<T>(out, includeInactive);
        return out;
    }
    const Components& components() const { return components_; }

    // Scene-wide finding over every loaded scene (the active one and the persistent set).
    static GameObject* find(std::string_view name);  // active objects only
    static GameObject* findWithTag(std::string_view tag);  // first active object with the tag
    static std::vector<GameObject*> findGameObjectsWithTag(std::string_view tag);
    // Every component of type T in the loaded scenes, active scene first, depth first; with
    // includeInactive also those on inactive objects (a pool's parked copies).
    template <class T>
    static std::vector<T*> findObjectsOfType(bool includeInactive = false) {
        std::vector<T*> out;
        for (GameObject* root : loadedRoots()) root->getComponentsInChildren<T>(out, includeInactive);
        return out;
    }
    static std::vector<GameObject*> loadedRoots();  // roots of the loaded scenes, active scene first

private:
    friend class Scene;
    friend class Engine;
    friend class Component;
    GameObject(std::string name, Scene* scene, uint64_t id);

    static bool isDead(const Component& c);
    // A component as a T, or null. A final T has no kinds below it, so its type alone answers,
    // without dynamic_cast's search of the class tree (scripts fetch bodies and boxes every frame).
    template <class T, class C>
    static T* castTo(C* c) {
        if constexpr (std::is_final_v<T>)
            return typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
        else
            return dynamic_cast<T*>(c);
    }
    void attach(std::unique_ptr<Component> component);
    void refreshActivity(bool parentActive);
    void setSceneRecursive(Scene* scene);

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool live_ = false;
    bool destroyPending_ = false;
    Scene* scene_;
    uint64_t id_;
    GameObject* parent_ = nullptr;
    Transform transform_;
    Children children_;
    Components components_;
    static inline uint64_t layerChanges_ = 0;
};

}  // namespace engine

#include "engine/core/Component.h"
