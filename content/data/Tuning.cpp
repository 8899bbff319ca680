/*
 * Lays the values of the tuning file over the defaults of the Tuning struct. fromJson takes one
 * optional section after another: it reads the keys within their bounds, checks the values that
 * depend on each other, then calls done() to refuse unknown keys. The combined checks follow the
 * reads because they must see the final mix of file values and defaults. Only the traffic kinds
 * have no default, so a file without any is refused. standard() keeps the result for the rest of
 * the process.
 */
#include "content/data/Tuning.h"

#include <algorithm>

#include "content/data/DataFile.h"
#include "content/models/TrafficCarModel.h"

namespace content {

namespace {

// Bounds of the kinds of value the file holds, wide enough for any car or road a designer would
// try and narrow enough that physics, meshes and pools stay sound.
constexpr double kMass = 100000.0;       // kg
constexpr double kSpring = 10000000.0;   // N/m
constexpr double kDamping = 1000000.0;   // N·s/m
// Shared by linear and angular drag, for the player's car and for traffic.
constexpr double kDrag = 100.0;
constexpr double kBodyOffset = 10.0;     // m, from a car's centre
constexpr double kRay = 100.0;           // m
// One hour, the limit for timers, headways and other durations.
constexpr double kSeconds = 3600.0;
constexpr double kDistance = 10000.0;    // m, along the road
// Used with both signs for positions across the road, and also as the limit for camera and pointer
// offsets, margins and trigger sizes.
constexpr double kLateral = 100.0;       // m, across the road

// Leaves done() to the caller. A key the section lacks keeps the value already in car.
void readCar(const DataValue& c, Tuning::Car& car) {
    c.read("mass", car.mass, 1.0, kMass);
    c.read("drag", car.drag, 0.0, kDrag);
    c.read("angularDrag", car.angularDrag, 0.0, kDrag);
    // A vector key needs exactly three numbers, and the same bounds apply to each component.
    c.read("centerOfMass", car.centerOfMass, -kBodyOffset, kBodyOffset);
    c.read("springForce", car.springForce, 0.0, kSpring);
    c.read("dampingFroce", car.dampingFroce, 0.0, kDamping);
    c.read("springRestLength", car.springRestLength, 0.0, kBodyOffset);
    // The lower limit is above zero, so a wheel cannot have radius 0; groundRayLength has the same
    // floor.
    c.read("wheelsRadius", car.wheelsRadius, 0.01, kBodyOffset);
    c.read("springTravel", car.springTravel, 0.0, kBodyOffset);
    c.read("frontTraction", car.frontTraction, Tuning::kTraction.lo, Tuning::kTraction.hi);
    c.read("rearTraction", car.rearTraction, Tuning::kTraction.lo, Tuning::kTraction.hi);
    c.read("wheelTurnLerpSpeed", car.wheelTurnLerpSpeed, 0.0, 100.0);
    c.read("wheelsTurnAngle", car.wheelsTurnAngle, Tuning::kWheelsTurnAngle.lo, Tuning::kWheelsTurnAngle.hi);
    c.read("groundRayLength", car.groundRayLength, 0.01, kRay);
    c.read("accelSpeed", car.accelSpeed, Tuning::kAccelSpeed.lo, Tuning::kAccelSpeed.hi);
    c.read("brakeSpeed", car.brakeSpeed, Tuning::kBrakeSpeed.lo, Tuning::kBrakeSpeed.hi);
    // Spans from the lowest brake value to the highest drive value, -1000 to 1000, so idling may
    // push either way.
    c.read("idleSpeed", car.idleSpeed, Tuning::kBrakeSpeed.lo, Tuning::kAccelSpeed.hi);
    if (auto axle = c.find("driveAxle")) {
        // CarPhysicsMaster::DriveAxle, by name or by number.
        const std::vector<std::string> names{"FrontDrive", "RearDrive", "AllWheelDrive"};
        // A number goes through whole(), so 3 or 1.5 is refused; anything else must be one of the
        // names.
        if (axle->json().is_number()) car.driveAxle = axle->whole(0, 2);
        else {
            const std::string name = axle->choice(names);
            // The position in names is the stored number, so "RearDrive" gives 1. The order of
            // names must therefore match the enum. choice() has already refused unknown names, so
            // find() cannot reach the end.
            car.driveAxle = static_cast<int>(std::find(names.begin(), names.end(), name) - names.begin());
        }
    }
    c.read("startPosition", car.startPosition, -kLateral, kLateral);
    if (auto w = c.find("wheelPoints")) {
        // This order fixes the index in wheelPoints: LR is 0, LF 1, RF 2 and RR 3. A wheel left
        // out keeps its default point.
        const char* names[4] = {"LR", "LF", "RF", "RR"};
        for (size_t i = 0; i < 4; ++i) w->read(names[i], car.wheelPoints[i], -kBodyOffset, kBodyOffset);
        w->done();
    }
}

// Builds one entry of the traffic kinds list. Only kind and paints are required; the other keys
// fall back to the TrafficKind defaults.
Tuning::TrafficKind trafficKind(const DataValue& k) {
    Tuning::TrafficKind t;
    // Kept as a DataValue so that a refusal names the full path, such as traffic.kinds[2].kind.
    const DataValue kind = k.at("kind");
    t.kind = kind.text();
    // Checked against the car models at load time, so a misspelt kind is refused here and not when
    // a car is first needed.
    if (!TrafficCarModel::kindNamed(t.kind)) kind.fail("is not a kind of traffic car (got " + kind.shown() + ")");
    k.read("mass", t.mass, 1.0, kMass);
    k.read("centerOfMassHeight", t.centerOfMassHeight, -kBodyOffset, kBodyOffset);
    k.read("springForce", t.springForce, 0.0, kSpring);
    k.read("dampingFroce", t.dampingFroce, 0.0, kDamping);
    k.read("springRestLength", t.springRestLength, 0.0, kBodyOffset);
    k.read("frontTraction", t.frontTraction, Tuning::kTraction.lo, Tuning::kTraction.hi);
    k.read("rearTraction", t.rearTraction, Tuning::kTraction.lo, Tuning::kTraction.hi);
    // The member is an int, which selects the whole-number overload: 13 is accepted and 13.5
    // refused.
    k.read("trafficForwardRayLength", t.trafficForwardRayLength, 0, 1000);
    // At least one paint is required, each with red, green and blue from 0 to 1.
    for (const DataValue& p : k.at("paints").list(1, 256)) t.paints.push_back(p.vector<3>(0.0, 1.0));
    k.done();
    return t;
}

}  // namespace

Tuning Tuning::fromJson(const DataValue& j) {
    // Starts with the defaults from the header. A section missing from the file skips its checks
    // too, so those defaults must satisfy the rules below by themselves.
    Tuning t;
    if (auto c = j.find("car")) {
        readCar(*c, t.car);
        c->done();
    }
    if (auto r = j.find("road")) {
        r->read("pieceLength", t.road.pieceLength, 1.0, 1000.0);
        r->read("asphaltWidth", t.road.asphaltWidth, 1.0, 200.0);
        r->read("groundWidth", t.road.groundWidth, 1.0, 1000.0);
        r->read("distancePlayerSpawnPoint", t.road.distancePlayerSpawnPoint, 0.0, kDistance);
        r->read("destroyDistance", t.road.destroyDistance, 0.0, kDistance);
        // A piece switches itself off once the car is destroyDistance from its start. It is laid up
        // to distancePlayerSpawnPoint ahead of the car, and the car drives on it until its far end,
        // a pieceLength on, both while up to 9 aside of the centre line (less than 10 more): a piece
        // that switches off any sooner leaves a hole the car falls through.
        const auto refuse = [&](const char* other, float value) {
            r->fail(std::string("needs destroyDistance at least 10 beyond ") + other + " (got " +
                    DataValue::plain(t.road.destroyDistance) + " and " + DataValue::plain(value) + ")");
        };
        // With the defaults, 480 is compared with 420 + 10 = 430 and passes. Raising only
        // distancePlayerSpawnPoint to 475 needs 485 and is refused.
        if (t.road.destroyDistance < t.road.distancePlayerSpawnPoint + 10.0f)
            refuse("distancePlayerSpawnPoint", t.road.distancePlayerSpawnPoint);
        if (t.road.destroyDistance < t.road.pieceLength + 10.0f) refuse("pieceLength", t.road.pieceLength);
        r->done();
    }
    if (auto e = j.find("environment")) {
        e->read("pieceLength", t.environment.pieceLength, 1.0, 1000.0);
        e->read("poolSize", t.environment.poolSize, 1, 200);
        e->read("distancePlayerSpawnPoint", t.environment.distancePlayerSpawnPoint, 0.0, kDistance);
        // The piece moved to the front is the one laid a whole pool earlier: its far end lies
        // poolSize times pieceLength, less distancePlayerSpawnPoint and two pieces, behind the car.
        // At least 10 behind puts it behind the camera, so no scenery vanishes in sight.
        const double reach = static_cast<double>(t.environment.poolSize) * t.environment.pieceLength;
        const double needs = t.environment.distancePlayerSpawnPoint + 2.0 * t.environment.pieceLength + 10.0;
        if (reach < needs)
            e->fail("needs poolSize times pieceLength of at least distancePlayerSpawnPoint + 2 pieceLength + 10 (got " +
                    DataValue::plain(reach) + ", needs " + DataValue::plain(needs) + ")");
        e->done();
    }
    if (auto c = j.find("camera")) {
        c->read("offset2", t.camera.offset2, -kLateral, kLateral);
        c->read("pitch", t.camera.pitch, -89.0, 89.0);
        c->read("fieldOfView", t.camera.fieldOfView, 1.0, 179.0);
        c->read("nearClip", t.camera.nearClip, 0.001, 100.0);
        c->read("farClip", t.camera.farClip, 1.0, 100000.0);
        c->read("lerpspeed", t.camera.lerpspeed, 0.0, 100.0);
        c->read("duration", t.camera.duration, 0.0, kSeconds);
        c->read("magnitude", t.camera.magnitude, 0.0, kLateral);
        c->read("shakeLerp", t.camera.shakeLerp, 0.0, 100.0);
        c->read("decreaseFactor", t.camera.decreaseFactor, 0.0, 100.0);
        // The two ranges overlap from 1 to 100, so each value can be valid alone while the pair is
        // not. Equal values are refused as well.
        if (t.camera.nearClip >= t.camera.farClip)
            c->fail("needs nearClip below farClip (got " + DataValue::plain(t.camera.nearClip) + " and " +
                    DataValue::plain(t.camera.farClip) + ")");
        c->done();
    }
    if (auto f = j.find("fog")) {
        f->read("start", t.fog.start, 0.0, 100000.0);
        f->read("end", t.fog.end, 0.0, 100000.0);
        f->done();
    }
    if (auto l = j.find("light")) {
        l->read("pitch", t.light.pitch, -360.0, 360.0);
        l->read("yaw", t.light.yaw, -360.0, 360.0);
        l->read("intensity", t.light.intensity, 0.0, 100.0);
        l->done();
    }
    if (auto a = j.find("autopilot")) {
        Autopilot& p = t.autopilot;
        // The list must hold exactly four positions; it is read as a vec4 to reuse the component
        // checks, then copied into the array.
        if (auto lanes = a->find("lanes")) {
            const glm::vec4 v = lanes->vector<4>(-kLateral, kLateral);
            for (int i = 0; i < 4; ++i) p.lanes[static_cast<size_t>(i)] = v[i];
        }
        // A pair of numbers, read through the two-component vector overload.
        a->read("laneHold", p.laneHold, 0.0, kSeconds);
        a->read("lookAhead", p.lookAhead, 0.0, 100.0);
        a->read("deadband", p.deadband, 0.0, kLateral);
        a->read("headway", p.headway, 0.0, kSeconds);
        a->read("oncomingClear", p.oncomingClear, 0.0, kSeconds);
        a->read("brakeHeadway", p.brakeHeadway, 0.0, kSeconds);
        a->read("slideRate", p.slideRate, 0.0, 100.0);
        a->read("sideMargin", p.sideMargin, 0.0, kLateral);
        a->read("canReach", p.canReach, 0.0, kDistance);
        a->done();
    }
    if (auto r = j.find("traffic")) {
        Traffic& traffic = t.traffic;
        r->read("poolSize", traffic.poolSize, 1, 500);
        // The upper end is exclusive, so the defaults -6 and 7 give whole positions from -6 to 6.
        r->readSpan("spawnPosXAxisMin", "spawnPosXAxisMax", traffic.spawnPosXAxisMin, traffic.spawnPosXAxisMax,
                    static_cast<long long>(-kLateral), static_cast<long long>(kLateral));
        r->read("spawnPosZAxis", traffic.spawnPosZAxis, 0, static_cast<long long>(kDistance));
        r->read("timerMax", traffic.timerMax, 0.0, kSeconds);
        r->read("trafficGroundDrag", traffic.trafficGroundDrag, 0.0, kDrag);
        r->read("angularDrag", traffic.angularDrag, 0.0, kDrag);
        r->read("groundRayLength", traffic.groundRayLength, 0.01, kRay);
        r->read("hitTimer", traffic.hitTimer, 0.0, kSeconds);
        // An empty list passes here, so that it meets the same refusal below as a missing list.
        // Kinds are appended to a list that starts empty.
        if (auto kinds = r->find("kinds"))
            for (const DataValue& k : kinds->list(0, 64)) traffic.kinds.push_back(trafficKind(k));
        r->done();
    }
    // The title's traffic draws from the pool too, so every game needs one.
    if (t.traffic.kinds.empty()) throw DataError("tuning.json: traffic.kinds needs at least one kind of car");
    if (auto r = j.find("run")) {
        r->read("countdown", t.run.countdown, 1, 60);
        // At most 1, since a share above the whole gap would carry the bar past its target.
        r->read("uiLerpSpeed", t.run.uiLerpSpeed, 0.0, 1.0);
        r->read("nearMissMargin", t.run.nearMissMargin, 0.0, kLateral);
        r->done();
    }
    if (auto f = j.find("fuelCans")) {
        FuelCans& c = t.fuelCans;
        f->read("poolSize", c.poolSize, 1, 100);
        f->readSpan("laneMin", "laneMax", c.laneMin, c.laneMax, static_cast<long long>(-kLateral),
                    static_cast<long long>(kLateral));
        // Both ends are distances from 0 to 10000. Setting only distanceMin to 420 is refused,
        // because the default distanceMax is 420 too.
        f->readSpan("distanceMin", "distanceMax", c.distanceMin, c.distanceMax, 0, static_cast<long long>(kDistance));
        f->read("timerMax", c.timerMax, 0.0, kSeconds);
        f->read("sinMagnitude", c.sinMagnitude, 0.0, kLateral);
        f->read("sinSpeed", c.sinSpeed, 0.0, 1000.0);
        f->read("yposOffset", c.yposOffset, -kLateral, kLateral);
        // Each side of the volume is at least 0.01, so it cannot shrink to nothing.
        f->read("trigger", c.trigger, 0.01, kLateral);
        f->done();
    }
    if (auto g = j.find("gates")) {
        // The next gate is placed while the passed one is still on the road: a pool of 2 at least.
        g->read("poolSize", t.gates.poolSize, 2, 100);
        g->readSpan("distanceMin", "distanceMax", t.gates.distanceMin, t.gates.distanceMax, 0,
                    static_cast<long long>(kDistance));
        g->done();
    }
    if (auto p = j.find("fuelPointer")) {
        p->read("positionOffset", t.fuelPointer.positionOffset, -kLateral, kLateral);
        p->read("distance", t.fuelPointer.distance, 0.0, 1000.0);
        p->read("lerpSpeed", t.fuelPointer.lerpSpeed, 0.0, 1000.0);
        p->done();
    }
    // Refuses a misspelt section name, which would otherwise leave that whole section at its
    // defaults.
    j.done();
    return t;
}

const Tuning& Tuning::standard() {
    // If parsing throws, the static stays uninitialised and the next call tries again. Callers
    // share this one const object, so a changed version has to be a copy.
    static const Tuning t = DataFile::parse("tuning.json", fromJson);
    return t;
}

}  // namespace content
