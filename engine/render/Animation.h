#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/render/AnimationClip.h"

namespace engine {

// Plays a keyframed clip on its object's local transform, one step per frame while enabled.
// Disabling it leaves the object where it is (a script may then move it); enabling it again
// resumes the clip where it stopped.
class Animation : public Component {
public:
    Animation() = default;
    explicit Animation(std::shared_ptr<AnimationClip> c) : clip(std::move(c)) {}

    std::shared_ptr<AnimationClip> clip;
    float speed = 1.0f;
    bool playAutomatically = true;

    void play();   // from the start
    void stop();   // stays where it is; play starts over
    bool isPlaying() const { return playing_; }
    float time() const { return time_; }
    void setTime(float t) { time_ = t; }
    // Moves the clip on and poses the object; the frame hook calls it.
    void step(float dt);

    void onCreate() override;
    void onFrame() override;

private:
    void apply();
    bool playing_ = false;
    float time_ = 0.0f;
};

}  // namespace engine
