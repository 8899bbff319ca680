#pragma once

#include <memory>

namespace engine {
class PostProcessVolume;
class Scene;
class VolumeProfile;
}  // namespace engine

namespace content {

// The game's one post-processing profile and the volume every scene carries. All scenes share
// the same profile object for the life of the app, so a switch made on the options panel of one
// scene holds in every later scene. Bloom and vignette are authored off (a fresh save's labels
// say "Off"); the colour adjustment is there for the options panel to fetch and stays neutral
// and off, so a scene with every switch off looks as it does with no post pass at all.
class PostProcessProfile {
public:
    static std::shared_ptr<engine::VolumeProfile> shared();
    // A global volume on an object named "PostProcess", using the shared profile.
    static engine::PostProcessVolume& addTo(engine::Scene& scene);
    // Puts every override back as authored (tests that switch them, one process for many runs).
    static void resetToAuthored();
};

}  // namespace content
