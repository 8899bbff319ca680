#pragma once

#include <glm/glm.hpp>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Script.h"

namespace engine {
class Camera;
class GameObject;
class Light;
class Transform;
class ParticleSystem;
}  // namespace engine

namespace game {

// The weather the player chose on the map screen, for a driving scene. Rain brings streaks that
// fall around the camera, a darker and greyer sky and fog, a dimmer sun, a wet road and the
// sound of rain; it starts after the day or night look is applied and, when it stops, puts back
// what it changed. Sunny leaves the scene exactly as it was built: nothing is made or changed.
class RainWeather : public engine::Script {
public:
    enum Weather { Sunny = 0, Rainy = 1 };  // SaveManager::currentWeatherIndex

    // How rain changes the look of the day or of the night.
    struct Look {
        float skyBrightness = 0.6f;    // sky and fog colours are multiplied by this...
        float skyGreyness = 0.6f;      // ...after moving this far toward their own grey
        float lightBrightness = 0.55f; // the sun and the ambient light
        float wetness = 0.8f;          // RenderSettings::wetness
        glm::vec4 dropColor{0.75f, 0.8f, 0.88f, 0.4f};
        // Drops caught in the player car's headlights, brighter than the rest; 0: none.
        int headlightDrops = 0;
        glm::vec4 headlightDropColor{1.0f, 0.95f, 0.82f, 0.6f};
    };
    Look day;
    // The night is dark already: dimmed less, with drops that catch the headlights.
    Look night{0.8f, 0.5f, 0.75f, 0.9f, {0.6f, 0.65f, 0.75f, 0.35f}, 500, {1.0f, 0.95f, 0.82f, 0.6f}};

    // The drops: a box around the camera (across, up, along the road; its centre `areaOffset`
    // from the camera), falling at `fallSpeed` along `fallDirection`.
    int maxDrops = 3200;
    glm::vec3 area{34.0f, 16.0f, 40.0f};
    glm::vec3 areaOffset{0.0f, 5.0f, 14.0f};
    glm::vec3 fallDirection{0.0f, -1.0f, -0.18f};
    float fallSpeed = 22.0f;
    float dropWidth = 0.04f;
    float streakSeconds = 0.035f;  // a streak is as long as a drop falls in this time
    float gain = 0.8f;             // the rain loop's volume
    // The headlights' share: a box ahead of the player car, its centre this far from the car.
    glm::vec3 headlightArea{5.0f, 2.5f, 16.0f};
    glm::vec3 headlightOffset{0.0f, 1.25f, 10.0f};

    static inline RainWeather* Instance = nullptr;

    void onCreate() override;
    void onStart() override;
    void onEnable() override;
    void onFrame() override;
    void onDisable() override;
    void onDestroy() override;

    // Starts or stops the rain now (the scene starts it from the save data).
    void setRaining(bool raining);
    bool raining() const { return raining_; }
    // The falling drops; null until it first rains.
    engine::ParticleSystem* drops() const { return drops_; }
    // Those in the headlights, under the drops; null until it first rains at night.
    engine::ParticleSystem* headlightDrops() const { return lit_; }
    const Look& look() const;

private:
    struct Saved {
        engine::Camera* camera = nullptr;
        glm::vec4 skyTop{0.0f}, skyHorizon{0.0f}, skyGround{0.0f}, background{0.0f};
        engine::Light* sun = nullptr;
        float sunIntensity = 0.0f;
        glm::vec4 ambient{0.0f}, fog{0.0f};
        float wetness = 0.0f;
    };

    void followSave();
    engine::ParticleSystem& makeShower(engine::GameObject& parent, const char* name, const glm::vec3& box, int count);
    static void place(engine::ParticleSystem& shower, const glm::vec3& centre, float height);
    void startShower(engine::ParticleSystem& shower, const glm::vec4& color);
    void follow();
    void darken();
    void restore();

    bool started_ = false;
    bool raining_ = false;
    engine::ParticleSystem* drops_ = nullptr;
    engine::ParticleSystem* lit_ = nullptr;
    const engine::Transform* car_ = nullptr;
    Saved saved_;
    engine::AudioSystem::LoopId loop_ = 0;
};

}  // namespace game
