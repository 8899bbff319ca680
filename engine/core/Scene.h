#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {



// A loaded scene: owns its root objects. The persistent set (objects kept across loads) is a
// Scene of its own with build index -1.
class Scene {
public:
    Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }

    // A new object, as a root or under a parent. During construction (scene builders,
    // templates) it stays asleep until the builder is done; otherwise it is live at once.
    GameObject& createObject(std::string name, GameObject* parent = nullptr);

    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
    void forEachObject(const std::function<void(GameObject&)>& fn) const;  // depth first

private:
    friend class GameObject;
    friend class Engine;
    friend class SceneManager;
    std::unique_ptr<GameObject> takeRoot(GameObject& obj);
    void addRoot(std::unique_ptr<GameObject> obj);

    std::string name_;
    int buildIndex_;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace engine
