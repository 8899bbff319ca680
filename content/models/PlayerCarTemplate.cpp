#include "content/models/PlayerCarTemplate.h"

#include <memory>
#include <optional>
#include <string>
#include <tuple>

#include "content/data/CarCatalog.h"
#include "content/models/BakeCache.h"
#include "content/models/CarEffects.h"
#include "content/models/CarModel.h"
#include "content/models/ChildObject.h"
#include "content/models/PlayerCarModel.h"
#include "content/models/Visuals.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Light.h"
#include "game/audio/PadRumble.h"
#include "game/condition/HealthSystem.h"
#include "game/condition/PlayerCarFuelSystem.h"
#include "game/condition/PlayerCollision.h"
#include "game/condition/PlayerHealth.h"
#include "game/effects/PlayerCarVFX.h"
#include "game/persistence/SaveManager.h"
#include "game/vehicle/PlayerCarPhysics.h"

namespace content {

namespace {

engine::GameObject& child(engine::GameObject& parent, const char* name, const glm::vec3& localPosition) {
    return ChildObject::make(parent, name, localPosition);
}

// The car's effects, each at its place: lamps and their lights at the lamps, debris at the nose,
// smoke from under the bonnet, tyre trails where the rear tyres touch the road, and trails
// behind the tail lamps.
void effects(engine::GameObject& car, const Tuning::Car& t, const PlayerCarModel::Outline& o,
             const Visuals::Baked& headGlow, const Visuals::Baked& tailGlow) {
    const float zf = o.length * 0.5f;
    const float x = o.lampX;
    const float contactY = -(t.springRestLength + t.wheelsRadius) * 0.85f;
    auto& vfx = child(car, "VFX", glm::vec3(0.0f));
    auto& lights = child(vfx, "Lights", glm::vec3(0.0f));
    auto& head = child(lights, "HeadLights", glm::vec3(0, o.headY, zf + 0.05f));
    Visuals::attach(head, headGlow, "Lamps", Visuals::whiteGlowMaterial());
    CarEffects::headLight(child(head, "HeadLightLeft", glm::vec3(-x, 0, 0)), 50.0f, 7.0f, 56.0f);
    CarEffects::headLight(child(head, "HeadLightRight", glm::vec3(x, 0, 0)), 50.0f, 7.0f, 56.0f);
    auto& tail = child(lights, "TailLights", glm::vec3(0, o.tailY, -zf - 0.05f));
    Visuals::attach(tail, tailGlow, "Lamps", Visuals::redGlowMaterial());
    CarEffects::tailLight(child(tail, "TailLightLeft", glm::vec3(-x, 0, -0.1f)), 3.5f, 3.0f);
    CarEffects::tailLight(child(tail, "TailLightRight", glm::vec3(x, 0, -0.1f)), 3.5f, 3.0f);
    // A faint light over the car, so it stands out from the dark road it drives on.
    auto& glow = CarEffects::tailLight(child(tail, "CarGlow", glm::vec3(0, 2.4f, 1.0f)), 6.5f, 2.0f);
    glow.color = glm::vec4(0.75f, 0.8f, 1.0f, 1.0f);
    CarEffects::explosion(child(vfx, "Explosion", glm::vec3(0, 0.4f, 0)));
    CarEffects::scratchDebris(child(vfx, "ScratchDebris", glm::vec3(0, 0.15f, zf)));
    CarEffects::smoke(child(vfx, "DamageSmoke", glm::vec3(0, o.belt + 0.1f, zf - 0.7f)), false);
    const glm::vec3& lr = t.wheelPoints[0];
    const glm::vec3& rr = t.wheelPoints[3];
    CarEffects::tyreTrail(child(vfx, "TireTrailLeft", glm::vec3(lr.x, contactY, lr.z)));
    CarEffects::tyreTrail(child(vfx, "TireTrailRight", glm::vec3(rr.x, contactY, rr.z)));
    CarEffects::tailLightTrail(child(vfx, "TailTrailLeft", glm::vec3(-x, o.tailY, -zf - 0.05f)));
    CarEffects::tailLightTrail(child(vfx, "TailTrailRight", glm::vec3(x, o.tailY, -zf - 0.05f)));
}

// Glowing lamp faces, a few millimetres proud of the painted lamps, lit only with the lights.
Visuals::Baked lampGlow(float x, float z, const glm::vec2& size, const char* slot, const Visuals::Palette& palette) {
    MeshBuilder b;
    for (float sx : {-1.0f, 1.0f}) b.box(slot, glm::vec3(sx * x, 0.0f, z), glm::vec3(size, 0.03f));
    return Visuals::bake(b, palette, {slot});
}

// The near-miss zone: a trigger around the body, wider and longer by the margin, from the body's
// underside up (so it stays off the road). Untagged, so it picks up neither fuel cans nor gates,
// and on "Ignore Raycast", so no wheel or traffic ray ever stops on it.
void nearMissZone(engine::GameObject& car, const PlayerCarModel::Outline& o, const glm::vec3& margin) {
    const float top = o.roof + margin.y;  // over the cabin
    auto& zone = child(car, "NearMissZone", glm::vec3(0.0f));
    zone.setLayer(engine::LayerMask::IgnoreRaycast);
    auto& box = zone.addComponent<engine::BoxCollider>();
    box.setIsTrigger(true);
    box.setCenter(glm::vec3(0, (o.bottom + top) * 0.5f, 0));
    box.setSize(glm::vec3(o.width + 2.0f * margin.x, top - o.bottom, o.length + 2.0f * margin.z));
}

struct PlayerCarMeshes {
    Visuals::Baked body, wheel, headGlow, tailGlow;
};

PlayerCarMeshes bakePlayerCarMeshes(const CarCatalog::Car& info, const Tuning::Car& t, const PlayerCarModel::Outline& o) {
    const glm::vec3 paint = info.paint, stripe = info.stripe;
    auto palette = [paint, stripe](const std::string& slot) { return PlayerCarModel::color(slot, paint, stripe); };
    PlayerCarMeshes m;
    MeshBuilder b;
    PlayerCarModel::body(b, info.model);
    m.body = Visuals::bake(b, palette);
    const float rideHeight = CarModel::rideHeight(t.mass, t.springForce, t.springRestLength, t.wheelsRadius);
    CarModel::wheel(b, glm::vec3(0, -rideHeight + t.wheelsRadius, 0), t.wheelsRadius);
    m.wheel = Visuals::bake(b, palette);
    // In the lamp groups' own frames.
    m.headGlow = lampGlow(o.lampX, -0.03f, glm::vec2(0.42f, 0.11f), "lamp", palette);
    m.tailGlow = lampGlow(o.lampX, 0.025f, glm::vec2(0.48f, 0.11f), "tail", palette);
    return m;
}

// A catalogue car's meshes follow from its index and the tuning its wheels stand on.
using PlayerCarKey = std::tuple<int, float, float, float, float>;

// The car's meshes, baked by the first copy and shared by the later ones; the cars of the
// game's own catalogue once per process (every driving scene and the showroom show them).
const PlayerCarMeshes& meshes(std::shared_ptr<const PlayerCarMeshes>& cache, int carIndex, const CarCatalog::Car& info,
                     const Tuning::Car& t, const PlayerCarModel::Outline& o) {
    if (!cache) {
        static BakeCache<PlayerCarKey, PlayerCarMeshes> shared(2 * game::SaveManager::kCarCount);
        cache = shared.get(PlayerCarKey{carIndex, t.mass, t.springForce, t.springRestLength, t.wheelsRadius},
                           [&] { return bakePlayerCarMeshes(info, t, o); });
    }
    return *cache;
}

// The body and the wheels at the wheel points: all the showroom shows.
void dress(engine::GameObject& car, const PlayerCarMeshes& m, const Tuning::Car& t) {
    Visuals::attach(car, m.body, "Body");
    const char* names[4] = {"LR", "LF", "RF", "RR"};
    for (size_t i = 0; i < 4; ++i) {
        auto& w = child(car, names[i], t.wheelPoints[i]);
        Visuals::attach(w, m.wheel, "Wheel");
    }
}

}  // namespace

engine::Template PlayerCarTemplate::make(const Tuning& tuning, int carIndex) {
    const CarCatalog::Car& info = CarCatalog::at(carIndex);
    const Tuning::Car t = CarCatalog::tuned(tuning.car, info);
    const PlayerCarModel::Outline o = PlayerCarModel::outline(info.model);
    const glm::vec3 nearMissMargin = tuning.run.nearMissMargin;
    auto cache = std::make_shared<std::shared_ptr<const PlayerCarMeshes>>();
    engine::Template tmpl(
        "PlayerCar",
        [t, o, info, carIndex, cache, nearMissMargin](engine::GameObject& car) {
            const PlayerCarMeshes& m = meshes(*cache, carIndex, info, t, o);
            car.setTag("Player");
            car.setLayer(engine::LayerMask::RaycastTarget);

            auto& rb = car.addComponent<engine::Rigidbody>();
            rb.setMass(t.mass);
            rb.setDrag(t.drag);
            rb.setAngularDrag(t.angularDrag);
            rb.setCenterOfMass(t.centerOfMass);
            auto& body = car.addComponent<engine::BoxCollider>();
            body.setCenter(glm::vec3(0, (o.bottom + o.belt) * 0.5f, 0));
            body.setSize(glm::vec3(o.width, o.belt - o.bottom, o.length));
            auto& cabin = car.addComponent<engine::BoxCollider>();
            cabin.setCenter(o.cabinCenter);
            cabin.setSize(o.cabinSize);

            auto& physics = car.addComponent<game::PlayerCarPhysics>();
            physics.charSelect = game::CarPhysicsMaster::CharSelect::Player;
            physics.driveAxle = static_cast<game::CarPhysicsMaster::DriveAxle>(t.driveAxle);
            physics.accelSpeed = t.accelSpeed;
            physics.brakeSpeed = t.brakeSpeed;
            physics.idleSpeed = t.idleSpeed;
            physics.frontTraction = t.frontTraction;
            physics.rearTraction = t.rearTraction;
            physics.wheelTurnLerpSpeed = t.wheelTurnLerpSpeed;
            // The grip turns the car to the front wheels' heading almost at once, so this angle
            // is how fast the car crosses lanes.
            physics.wheelsRotateRight = engine::euler(0.0f, t.wheelsTurnAngle, 0.0f);
            physics.wheelsRotateLeft = engine::euler(0.0f, -t.wheelsTurnAngle, 0.0f);
            physics.springForce = t.springForce;
            physics.dampingFroce = t.dampingFroce;
            physics.springRestLength = t.springRestLength;
            physics.springTravel = t.springTravel;
            physics.wheelsRadius = t.wheelsRadius;
            physics.groundRayLength = t.groundRayLength;

            // The car's condition: health and near misses, the tank, and the plain health
            // store and marker the scenes carry.
            car.addComponent<game::PlayerCollision>();
            car.addComponent<game::PlayerCarFuelSystem>();
            car.addComponent<game::HealthSystem>().healthAmountMax = 100;
            car.addComponent<game::PlayerHealth>();
            car.addComponent<game::PlayerCarVFX>();
            car.addComponent<game::PadRumble>();

            dress(car, m, t);
            effects(car, t, o, m.headGlow, m.tailGlow);
            nearMissZone(car, o, nearMissMargin);
        },
        true);
    tmpl.setPosition(t.startPosition);
    return tmpl;
}

engine::Template PlayerCarTemplate::model(const Tuning& tuning, int carIndex) {
    const CarCatalog::Car& info = CarCatalog::at(carIndex);
    const Tuning::Car t = CarCatalog::tuned(tuning.car, info);
    const PlayerCarModel::Outline o = PlayerCarModel::outline(info.model);
    auto cache = std::make_shared<std::shared_ptr<const PlayerCarMeshes>>();
    engine::Template tmpl(
        info.carName,
        [t, o, info, carIndex, cache](engine::GameObject& car) {
            const PlayerCarMeshes& m = meshes(*cache, carIndex, info, t, o);
            dress(car, m, t);
            // Lamps lit, as a car on show is.
            auto& head = child(car, "HeadLights", glm::vec3(0, o.headY, o.length * 0.5f + 0.05f));
            Visuals::attach(head, m.headGlow, "Lamps", Visuals::whiteGlowMaterial());
            auto& tail = child(car, "TailLights", glm::vec3(0, o.tailY, -o.length * 0.5f - 0.05f));
            Visuals::attach(tail, m.tailGlow, "Lamps", Visuals::redGlowMaterial());
        },
        false);
    return tmpl;
}

}  // namespace content
