/*
 * Advances a clip's time each frame and writes the sampled pose to the object's local transform.
 */
#include "engine/render/Animation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace engine {

void Animation::onCreate() {
    if (playAutomatically) playing_ = true;
}

void Animation::play() {
    playing_ = true;
    time_ = 0.0f;
    apply();
}

void Animation::stop() { playing_ = false; }

void Animation::onFrame() { step(Time::deltaTime()); }

void Animation::step(float dt) {
    if (!playing_ || !clip) return;
    time_ += dt * speed;
    // Only a clip that does not loop ends here, posed at its exact end before stopping; a looping
    // one lets time_ grow and leaves the wrapping to sample().
    if (!clip->loop && time_ >= clip->length()) {
        time_ = clip->length();
        apply();
        playing_ = false;
        return;
    }
    apply();
}

void Animation::apply() {
    if (!clip || clip->keys.empty()) return;
    const AnimationClip::Key k = clip->sample(time_);
    Transform& t = transform();
    if (clip->animatePosition) t.setLocalPosition(k.position);
    if (clip->animateRotation) t.setLocalRotation(k.rotation);
    if (clip->animateScale) t.setLocalScale(k.scale);
}

}  // namespace engine
