#include "content/data/Tuning.h"

#include <stdexcept>

#include "content/data/DataFile.h"
#include "content/models/TrafficCarModel.h"

namespace content {

namespace {

template <class T>
void read(const nlohmann::json& j, const char* key, T& out) {
    if (j.contains(key)) out = j.at(key).get<T>();
}

void read(const nlohmann::json& j, const char* key, glm::vec3& out) {
    if (!j.contains(key)) return;
    const auto& a = j.at(key);
    out = glm::vec3(a.at(0).get<float>(), a.at(1).get<float>(), a.at(2).get<float>());
}

void read(const nlohmann::json& j, const char* key, glm::vec2& out) {
    if (!j.contains(key)) return;
    const auto& a = j.at(key);
    out = glm::vec2(a.at(0).get<float>(), a.at(1).get<float>());
}

std::vector<glm::vec3> colours(const nlohmann::json& list) {
    std::vector<glm::vec3> out;
    for (const auto& p : list) out.emplace_back(p.at(0).get<float>(), p.at(1).get<float>(), p.at(2).get<float>());
    return out;
}

Tuning::TrafficKind trafficKind(const nlohmann::json& k) {
    Tuning::TrafficKind t;
    t.kind = k.at("kind").get<std::string>();
    if (!TrafficCarModel::kindNamed(t.kind)) throw std::runtime_error("traffic: unknown kind '" + t.kind + "'");
    read(k, "mass", t.mass);
    read(k, "centerOfMassHeight", t.centerOfMassHeight);
    read(k, "springForce", t.springForce);
    read(k, "dampingFroce", t.dampingFroce);
    read(k, "springRestLength", t.springRestLength);
    read(k, "frontTraction", t.frontTraction);
    read(k, "rearTraction", t.rearTraction);
    read(k, "trafficForwardRayLength", t.trafficForwardRayLength);
    if (k.contains("paints")) t.paints = colours(k.at("paints"));
    if (t.paints.empty()) throw std::runtime_error("traffic: kind '" + t.kind + "' has no paints");
    return t;
}

int driveAxleNumber(const nlohmann::json& v) {
    if (v.is_number_integer()) return v.get<int>();
    const auto s = v.get<std::string>();
    if (s == "FrontDrive") return 0;
    if (s == "RearDrive") return 1;
    if (s == "AllWheelDrive") return 2;
    throw std::runtime_error("tuning: unknown driveAxle '" + s + "'");
}

}  // namespace

Tuning Tuning::fromJson(const nlohmann::json& j) {
    Tuning t;
    if (j.contains("car")) {
        const auto& c = j.at("car");
        Car& car = t.car;
        read(c, "mass", car.mass);
        read(c, "drag", car.drag);
        read(c, "angularDrag", car.angularDrag);
        read(c, "centerOfMass", car.centerOfMass);
        read(c, "springForce", car.springForce);
        read(c, "dampingFroce", car.dampingFroce);
        read(c, "springRestLength", car.springRestLength);
        read(c, "wheelsRadius", car.wheelsRadius);
        read(c, "springTravel", car.springTravel);
        read(c, "frontTraction", car.frontTraction);
        read(c, "rearTraction", car.rearTraction);
        read(c, "wheelTurnLerpSpeed", car.wheelTurnLerpSpeed);
        read(c, "wheelsTurnAngle", car.wheelsTurnAngle);
        read(c, "groundRayLength", car.groundRayLength);
        read(c, "accelSpeed", car.accelSpeed);
        read(c, "brakeSpeed", car.brakeSpeed);
        read(c, "idleSpeed", car.idleSpeed);
        if (c.contains("driveAxle")) car.driveAxle = driveAxleNumber(c.at("driveAxle"));
        read(c, "startPosition", car.startPosition);
        if (c.contains("wheelPoints")) {
            const auto& w = c.at("wheelPoints");
            const char* names[4] = {"LR", "LF", "RF", "RR"};
            for (int i = 0; i < 4; ++i) read(w, names[i], car.wheelPoints[static_cast<size_t>(i)]);
        }
    }
    if (j.contains("road")) {
        const auto& r = j.at("road");
        read(r, "pieceLength", t.road.pieceLength);
        read(r, "asphaltWidth", t.road.asphaltWidth);
        read(r, "groundWidth", t.road.groundWidth);
        read(r, "distancePlayerSpawnPoint", t.road.distancePlayerSpawnPoint);
        read(r, "destroyDistance", t.road.destroyDistance);
    }
    if (j.contains("environment")) {
        const auto& e = j.at("environment");
        read(e, "pieceLength", t.environment.pieceLength);
        read(e, "poolSize", t.environment.poolSize);
        read(e, "distancePlayerSpawnPoint", t.environment.distancePlayerSpawnPoint);
    }
    if (j.contains("camera")) {
        const auto& c = j.at("camera");
        read(c, "offset2", t.camera.offset2);
        read(c, "pitch", t.camera.pitch);
        read(c, "fieldOfView", t.camera.fieldOfView);
        read(c, "nearClip", t.camera.nearClip);
        read(c, "farClip", t.camera.farClip);
        read(c, "lerpspeed", t.camera.lerpspeed);
        read(c, "duration", t.camera.duration);
        read(c, "magnitude", t.camera.magnitude);
        read(c, "shakeLerp", t.camera.shakeLerp);
        read(c, "decreaseFactor", t.camera.decreaseFactor);
    }
    if (j.contains("fog")) {
        read(j.at("fog"), "start", t.fog.start);
        read(j.at("fog"), "end", t.fog.end);
    }
    if (j.contains("light")) {
        read(j.at("light"), "pitch", t.light.pitch);
        read(j.at("light"), "yaw", t.light.yaw);
        read(j.at("light"), "intensity", t.light.intensity);
    }
    if (j.contains("autopilot")) {
        const auto& a = j.at("autopilot");
        if (a.contains("lanes"))
            for (size_t i = 0; i < 4; ++i) t.autopilot.lanes[i] = a.at("lanes").at(i).get<float>();
        read(a, "laneHold", t.autopilot.laneHold);
        read(a, "lookAhead", t.autopilot.lookAhead);
        read(a, "deadband", t.autopilot.deadband);
        read(a, "headway", t.autopilot.headway);
        read(a, "oncomingClear", t.autopilot.oncomingClear);
        read(a, "brakeHeadway", t.autopilot.brakeHeadway);
        read(a, "slideRate", t.autopilot.slideRate);
        read(a, "sideMargin", t.autopilot.sideMargin);
        read(a, "canReach", t.autopilot.canReach);
    }
    if (j.contains("traffic")) {
        const auto& r = j.at("traffic");
        Traffic& traffic = t.traffic;
        read(r, "poolSize", traffic.poolSize);
        read(r, "spawnPosXAxisMin", traffic.spawnPosXAxisMin);
        read(r, "spawnPosXAxisMax", traffic.spawnPosXAxisMax);
        read(r, "spawnPosZAxis", traffic.spawnPosZAxis);
        read(r, "timerMax", traffic.timerMax);
        read(r, "trafficGroundDrag", traffic.trafficGroundDrag);
        read(r, "angularDrag", traffic.angularDrag);
        read(r, "groundRayLength", traffic.groundRayLength);
        read(r, "hitTimer", traffic.hitTimer);
        if (r.contains("kinds"))
            for (const auto& k : r.at("kinds")) traffic.kinds.push_back(trafficKind(k));
        if (traffic.poolSize > 0 && traffic.kinds.empty())
            throw std::runtime_error("traffic: a pool with no kinds of car");
    }
    if (j.contains("run")) {
        const auto& r = j.at("run");
        read(r, "countdown", t.run.countdown);
        read(r, "uiLerpSpeed", t.run.uiLerpSpeed);
        read(r, "nearMissMargin", t.run.nearMissMargin);
        if (t.run.countdown < 1) throw std::runtime_error("run: the countdown needs at least 1");
    }
    if (j.contains("fuelCans")) {
        const auto& f = j.at("fuelCans");
        FuelCans& c = t.fuelCans;
        read(f, "poolSize", c.poolSize);
        read(f, "laneMin", c.laneMin);
        read(f, "laneMax", c.laneMax);
        read(f, "distanceMin", c.distanceMin);
        read(f, "distanceMax", c.distanceMax);
        read(f, "timerMax", c.timerMax);
        read(f, "sinMagnitude", c.sinMagnitude);
        read(f, "sinSpeed", c.sinSpeed);
        read(f, "yposOffset", c.yposOffset);
        read(f, "trigger", c.trigger);
    }
    if (j.contains("gates")) {
        const auto& g = j.at("gates");
        read(g, "poolSize", t.gates.poolSize);
        read(g, "distanceMin", t.gates.distanceMin);
        read(g, "distanceMax", t.gates.distanceMax);
        // The next gate is placed while the passed one is still on the road.
        if (t.gates.poolSize < 2) throw std::runtime_error("gates: a pool of at least 2");
    }
    if (j.contains("fuelPointer")) {
        const auto& p = j.at("fuelPointer");
        read(p, "positionOffset", t.fuelPointer.positionOffset);
        read(p, "distance", t.fuelPointer.distance);
        read(p, "lerpSpeed", t.fuelPointer.lerpSpeed);
    }
    return t;
}

const Tuning& Tuning::standard() {
    static const Tuning t = DataFile::parse("tuning.json", [](const nlohmann::json& j) { return fromJson(j); });
    return t;
}

}  // namespace content
