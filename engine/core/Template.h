#pragma once

#include <functional>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class GameObject;

// A named builder of a GameObject tree with a stored position, rotation and active flag
// (what a designer's template object is). instantiate builds a fresh copy each time.
class Template {
public:
    using Build = std::function<void(GameObject& root)>;

    Template() = default;
    Template(std::string name, Build build, bool active = true)
        : name_(std::move(name)), build_(std::move(build)), active_(active) {}

    const std::string& name() const { return name_; }
    bool active() const { return active_; }
    void setActive(bool a) { active_ = a; }
    const glm::vec3& position() const { return position_; }
    void setPosition(const glm::vec3& p) { position_ = p; }
    const glm::quat& rotation() const { return rotation_; }
    void setRotation(const glm::quat& r) { rotation_ = r; }
    bool valid() const { return static_cast<bool>(build_); }

    // A copy at a world pose, under an optional parent, in the active scene. It has the
    // template's active flag: an active template's copy wakes before this returns, an inactive
    // one when it is first activated.
    GameObject& instantiate(const glm::vec3& position, const glm::quat& rotation, GameObject* parent = nullptr) const;
    GameObject& instantiate() const { return instantiate(position_, rotation_); }
    GameObject& instantiate(GameObject* parent) const;  // at the stored local pose under parent

private:
    std::string name_;
    Build build_;
    bool active_ = true;
    glm::vec3 position_{0.0f};
    glm::quat rotation_{1, 0, 0, 0};
};

// Free functions in the spirit of the engine's object API.
GameObject& instantiate(const Template& t, const glm::vec3& position, const glm::quat& rotation,
                        GameObject* parent = nullptr);
void destroy(GameObject& obj);
void destroy(class Component& c);

}  // namespace engine
