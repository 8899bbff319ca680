/*
 * Builds the templates that traffic cars are copied from. A pool slot number is turned into a kind
 * and a paint, make() works out the kind's ride height, and the callable it hands to the template
 * assembles a car: physics, collider, meshes, wheel points, lights and the hit effects. Heights
 * are thought of from the road and stored minus the ride height, because the car's origin rides
 * that far above the road at rest. Baked meshes are held in shared storage, so copies draw the
 * same ones.
 */
#include "content/models/TrafficCarTemplate.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

#include "content/models/BakeCache.h"
#include "content/models/CarEffects.h"
#include "content/models/CarModel.h"
#include "content/models/ChildObject.h"
#include "content/models/TrafficCarModel.h"
#include "content/models/Visuals.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/effects/TrafficCarVFX.h"
#include "game/traffic/TrafficCarHit.h"
#include "game/traffic/TrafficCarPhysics.h"
#include "game/traffic/TrafficCarsDestroy.h"

namespace content {

namespace {

// The car's lights: one beam between the headlamps and one red glow between the tail lamps,
// so forty cars in a night scene stay within the renderer's light budget.
void lights(engine::GameObject& car, const TrafficCarModel::Dimensions& d, float rideHeight) {
    // Just beyond the bumper: a car 4.4 long gets its lights at z = 2.25 and -2.25 from the
    // centre.
    const float zf = d.length * 0.5f + 0.05f;
    auto& lights = ChildObject::make(ChildObject::make(car, "VFX", glm::vec3(0.0f)), "Lights", glm::vec3(0.0f));
    // 0.7 is a height above the road; taking off the ride height turns it into the car's own
    // frame.
    auto& head = ChildObject::make(lights, "HeadLights", glm::vec3(0, 0.7f - rideHeight, zf));
    CarEffects::headLight(ChildObject::make(head, "HeadLight", glm::vec3(0.0f)), 36.0f, 5.0f, 64.0f);
    auto& tail = ChildObject::make(lights, "TailLights", glm::vec3(0, 0.8f - rideHeight, -zf));
    CarEffects::tailLight(ChildObject::make(tail, "TailLight", glm::vec3(0, 0, -0.1f)), 3.5f, 3.0f);
}

// One wheel mesh serves all four wheel points, and the tail lamps are kept apart from the body so
// they can be attached with their own red material.
struct TrafficCarMeshes {
    Visuals::Baked body, tails, wheel, scratches;
};
using TrafficCarKey = std::tuple<int, float, float, float, float>;

// Bakes one part at a time through a single builder. Visuals::bake empties the builder after each
// part, so the next one starts with no faces left over from the last.
TrafficCarMeshes bakeTrafficCarMeshes(TrafficCarModel::Kind kind, const TrafficCarModel::Dimensions& d, float ride, const glm::vec3& paint) {
    auto palette = [&](const std::string& slot) { return TrafficCarModel::color(slot, paint); };
    TrafficCarMeshes m;
    MeshBuilder b;
    // Drawn standing on the road when the springs hold the car at rest.
    b.setFrame(glm::vec3(0, -ride, 0));
    TrafficCarModel::body(b, kind);
    m.body = Visuals::bake(b, palette, TrafficCarModel::glowSlots());
    b.setFrame(glm::vec3(0, -ride, 0));
    TrafficCarModel::tailLamps(b, kind);
    // Only the "tail" slot goes to the glow mesh, which is the one the red material is applied to
    // later.
    m.tails = Visuals::bake(b, palette, {"tail"});
    b.setFrame(glm::vec3(0, -ride, 0));
    TrafficCarModel::scratches(b, kind);
    m.scratches = Visuals::bake(b, palette);
    b.resetFrame();
    // The wheel is drawn without the lowered frame, so the drop by the ride height is in its
    // position instead: with radius 0.35 and ride 0.5 it sits at y = -0.15.
    CarModel::wheel(b, glm::vec3(0, d.wheelRadius - ride, 0), d.wheelRadius);
    m.wheel = Visuals::bake(b, palette);
    return m;
}

}  // namespace

// The capital is made by shifting the first letter from 'a' to 'A', which holds only for a name
// that starts with a lower-case ASCII letter.
std::string TrafficCarTemplate::templateName(TrafficCarModel::Kind kind) {
    std::string name = TrafficCarModel::kindName(kind);
    name[0] = static_cast<char>(name[0] - 'a' + 'A');
    return "Traffic" + name;
}

engine::Template TrafficCarTemplate::make(const Tuning::Traffic& traffic, const Tuning::TrafficKind& k,
                                          const glm::vec3& paint) {
    // An unknown kind name falls back to the saloon's shape, while mass, springs and grip still
    // come from k.
    const TrafficCarModel::Kind kind = TrafficCarModel::kindNamed(k.kind).value_or(TrafficCarModel::Kind::Saloon);
    const TrafficCarModel::Dimensions d = TrafficCarModel::dimensions(kind);
    // Every local height below is measured against this value, and so are the meshes, so a change
    // of mass or springs moves them all together.
    const float ride = CarModel::rideHeight(k.mass, k.springForce, k.springRestLength, d.wheelRadius);
    // A shared slot for the meshes: copies of the callable point to the same one, so whichever
    // builds a car first fills it for the others.
    auto cache = std::make_shared<std::shared_ptr<const TrafficCarMeshes>>();
    engine::Template tmpl(
        templateName(kind),
        [traffic, k, kind, d, ride, paint, cache](engine::GameObject& car) {
            if (!*cache) {
                // A kind's meshes follow from its paint and ride height: baked once per process.
                static BakeCache<TrafficCarKey, TrafficCarMeshes> shared(64);
                *cache = shared.get(TrafficCarKey{static_cast<int>(kind), ride, paint.x, paint.y, paint.z},
                                    [&] { return bakeTrafficCarMeshes(kind, d, ride, paint); });
            }
            const TrafficCarMeshes& m = **cache;
            car.setTag("TrafficCar");
            // Set before the meshes are attached, since Visuals::attach copies the parent's layer
            // at the moment it is called.
            car.setLayer(engine::LayerMask::RaycastTarget);

            auto& rb = car.addComponent<engine::Rigidbody>();
            rb.setMass(k.mass);
            rb.setDrag(traffic.trafficGroundDrag);
            rb.setAngularDrag(traffic.angularDrag);
            // Midway between the axles, so all four springs carry the same load and the car sits level.
            rb.setCenterOfMass(glm::vec3(0, k.centerOfMassHeight - ride, (d.frontAxle + d.rearAxle) * 0.5f));
            auto& box = car.addComponent<engine::BoxCollider>();
            // The box spans the body from underside to roof. With clearance 0.3, height 1.5 and
            // ride 0.5 the centre is at 0.4 and the size 1.2, so it reaches from -0.2 to 1.0 here,
            // which is 0.3 to 1.5 above the road.
            box.setCenter(glm::vec3(0, (d.clearance + d.height) * 0.5f - ride, 0));
            box.setSize(glm::vec3(d.width, d.height - d.clearance, d.length));

            auto& physics = car.addComponent<game::TrafficCarPhysics>();
            physics.charSelect = game::CarPhysicsMaster::CharSelect::Traffic;
            physics.carBaseRb = &rb;  // read at the first enabling, before the car starts
            physics.groundLayer = engine::LayerMask::getMask("Ground");
            physics.groundRayLength = traffic.groundRayLength;
            physics.trafficGroundDrag = traffic.trafficGroundDrag;
            physics.trafficForwardRayLength = k.trafficForwardRayLength;
            physics.springForce = k.springForce;
            physics.dampingFroce = k.dampingFroce;
            physics.springRestLength = k.springRestLength;
            physics.wheelsRadius = d.wheelRadius;
            physics.frontTraction = k.frontTraction;
            physics.rearTraction = k.rearTraction;

            Visuals::attach(car, m.body, "Body");
            Visuals::attach(car, m.tails, "TailLamps", Visuals::redGlowMaterial());
            ChildObject::make(car, "ForwardRays", glm::vec3(0, 0, d.length * 0.5f));
            const char* names[4] = {"LR", "LF", "RF", "RR"};
            // The first letter picks the side and the second the axle: "LR" lands at x = -track on
            // the rear axle, "RF" at x = +track on the front one.
            for (const char* name : names) {
                const float x = name[0] == 'L' ? -d.track : d.track;
                const float z = name[1] == 'F' ? d.frontAxle : d.rearAxle;
                Visuals::attach(ChildObject::make(car, name, glm::vec3(x, 0, z)), m.wheel, "Wheel");
            }
            lights(car, d, ride);
            car.addComponent<game::TrafficCarVFX>();

            // The height is capped at 1.2 above the road, so smoke from a tall bus or lorry still
            // starts low at the front rather than at its roof.
            const glm::vec3 underBonnet(0, std::min(d.height, 1.2f) - ride, d.length * 0.5f - 0.9f);
            auto& smokeObj = ChildObject::make(car, "Smoke", underBonnet);
            CarEffects::smoke(smokeObj, true);
            smokeObj.setActive(false);
            auto& scratchObj = ChildObject::make(car, "Scratches", glm::vec3(0.0f));
            Visuals::attach(scratchObj, m.scratches, "Mesh");
            scratchObj.setActive(false);

            // Both components receive the same two objects, which are children of this very car,
            // so no copy switches another's smoke or scratches.
            auto& destroy = car.addComponent<game::TrafficCarsDestroy>();
            destroy.setSmokeUI(&smokeObj);
            destroy.setScratchUI(&scratchObj);
            auto& hit = car.addComponent<game::TrafficCarHit>();
            hit.setSmokeUI(&smokeObj);
            hit.setScratchUI(&scratchObj);
            hit.timer = traffic.hitTimer;
        },
        true);
    tmpl.setPosition(kParked);
    return tmpl;
}

namespace {

// Slot s: kind s mod K, and of that kind's paints the one for its (s / K)-th appearance.
std::pair<size_t, size_t> kindAndPaint(const Tuning::Traffic& traffic, int slot) {
    // A negative slot counts as slot 0. There must be at least one kind, and one paint for the
    // chosen kind, as both counts are divisors. With seven kinds of three paints, slot 9 gives
    // kind 2 and paint 1, and slot 23 gives kind 2 and paint 0 again.
    const size_t s = static_cast<size_t>(std::max(slot, 0));
    const size_t kind = s % traffic.kinds.size();
    return {kind, (s / traffic.kinds.size()) % traffic.kinds[kind].paints.size()};
}

}  // namespace

engine::Template TrafficCarTemplate::forSlot(const Tuning::Traffic& traffic, int slot) {
    const auto [kind, paint] = kindAndPaint(traffic, slot);
    const Tuning::TrafficKind& k = traffic.kinds[kind];
    return make(traffic, k, k.paints[paint]);
}

std::vector<engine::Template> TrafficCarTemplate::pool(const Tuning::Traffic& traffic) {
    std::vector<engine::Template> out;
    if (traffic.kinds.empty()) return out;
    // Slots of the same kind and paint share one template, so their meshes are baked once.
    std::map<std::pair<size_t, size_t>, engine::Template> made;
    // With seven kinds of three paints, slot 21 repeats the pair of slot 0 and takes its template,
    // so forty slots need only 21 different ones.
    for (int i = 0; i < traffic.poolSize; ++i) {
        const auto key = kindAndPaint(traffic, i);
        auto it = made.find(key);
        if (it == made.end()) it = made.emplace(key, forSlot(traffic, i)).first;
        out.push_back(it->second);
    }
    return out;
}

}  // namespace content
