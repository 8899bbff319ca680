#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/RecycledBlocks.h"

namespace engine {

class GameObject;
class Transform;
class Collision;
class Collider;
class Engine;

// Anything attached to a GameObject. The hooks are empty virtuals; the engine calls them as the
// frame loop and the object's activity require (see Engine).
class Component {
public:
    // Components come and go with every road piece and pooled car: their memory is recycled.
    static void* operator new(std::size_t size) { return RecycledBlocks::objects().allocate(size); }
    static void operator delete(void* p, std::size_t size) noexcept { RecycledBlocks::objects().release(p, size); }

    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    template <class T>
    T* getComponent() const;

    uint64_t id() const { return id_; }
    int executionOrder() const { return order_; }
    bool created() const { return created_; }
    bool started() const { return started_; }
    bool destroyed() const { return destroyed_; }

    // Liveness token for subscriptions: expires when the component is destroyed.
    std::weak_ptr<void> lifeToken() const { return life_; }

    // Singleton helper: sets the static slot to this component and clears it again when this
    // component is destroyed (only if the slot still points here).
    template <class T>
    void bindInstance(T*& slot) {
        T* self = static_cast<T*>(this);
        slot = self;
        onDeath_.push_back([&slot, self] {
            if (slot == self) slot = nullptr;
        });
    }

    // Hooks.
    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void onStart() {}
    virtual void onFrame() {}
    virtual void onPhysicsStep() {}
    virtual void onGui() {}
    virtual void onCollisionEnter(const Collision&) {}
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerExit(Collider&) {}
    virtual void onDestroy() {}

private:
    friend class GameObject;
    friend class Engine;

    GameObject* owner_ = nullptr;
    uint64_t id_ = 0;
    int order_ = 0;
    uint8_t hooks_ = 0;  // which of the frame loop's per-frame hooks its class has (Engine)
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool destroyed_ = false;
    bool enableHookDone_ = false;  // enable hook has run without a matching disable
    std::shared_ptr<int> life_ = std::allocate_shared<int>(RecycledAllocator<int>(), 0);
    std::vector<std::function<void()>, RecycledAllocator<std::function<void()>>> onDeath_;
};

}  // namespace engine

#include "engine/core/GameObject.h"

namespace engine {
template <class T>
T* Component::getComponent() const {
    return owner_->getComponent<T>();
}
}  // namespace engine
