#include "content/data/CarCatalog.h"

#include <stdexcept>

#include "content/data/DataFile.h"
#include "content/models/PlayerCarModel.h"

namespace content {

namespace {

glm::vec3 colour(const nlohmann::json& a) { return {a.at(0).get<float>(), a.at(1).get<float>(), a.at(2).get<float>()}; }

void read(const nlohmann::json& j, const char* key, std::optional<float>& out) {
    if (j.contains(key)) out = j.at(key).get<float>();
}

float rating(const nlohmann::json& c, const char* key, const std::string& name) {
    const float v = c.at(key).get<float>();
    if (v < 0.0f || v > 100.0f) throw std::runtime_error("cars: " + name + "'s " + key + " is outside 0..100");
    return v;
}

}  // namespace

std::vector<CarCatalog::Car> CarCatalog::fromJson(const nlohmann::json& j) {
    std::vector<Car> cars;
    for (const auto& c : j.at("cars")) {
        Car car;
        car.carIndex = c.at("carIndex").get<int>();
        car.carName = c.at("carName").get<std::string>();
        car.carDescription = c.value("carDescription", std::string());
        car.carSpeed = rating(c, "carSpeed", car.carName);
        car.carHandling = rating(c, "carHandling", car.carName);
        car.carBraking = rating(c, "carBraking", car.carName);
        car.model = c.at("model").get<std::string>();
        if (!PlayerCarModel::known(car.model)) throw std::runtime_error("cars: unknown model '" + car.model + "'");
        if (c.contains("paint")) car.paint = colour(c.at("paint"));
        if (c.contains("stripe")) car.stripe = colour(c.at("stripe"));
        if (c.contains("drive")) {
            const auto& d = c.at("drive");
            read(d, "accelSpeed", car.drive.accelSpeed);
            read(d, "brakeSpeed", car.drive.brakeSpeed);
            read(d, "wheelsTurnAngle", car.drive.wheelsTurnAngle);
            read(d, "frontTraction", car.drive.frontTraction);
            read(d, "rearTraction", car.drive.rearTraction);
        }
        if (car.carIndex != static_cast<int>(cars.size()))
            throw std::runtime_error("cars: " + car.carName + " is listed out of its carIndex order");
        cars.push_back(std::move(car));
    }
    if (cars.size() != kCars) throw std::runtime_error("cars: the showroom needs " + std::to_string(kCars) + " cars");
    return cars;
}

const std::vector<CarCatalog::Car>& CarCatalog::standard() {
    static const std::vector<Car> cars =
        DataFile::parse("cars.json", [](const nlohmann::json& j) { return fromJson(j); });
    return cars;
}

const CarCatalog::Car& CarCatalog::at(int index) {
    const auto& cars = standard();
    return cars[index >= 0 && index < static_cast<int>(cars.size()) ? static_cast<size_t>(index) : 0];
}

Tuning::Car CarCatalog::tuned(const Tuning::Car& base, const Car& car) {
    Tuning::Car t = base;
    const Drive& d = car.drive;
    t.accelSpeed = d.accelSpeed.value_or(t.accelSpeed);
    t.brakeSpeed = d.brakeSpeed.value_or(t.brakeSpeed);
    t.wheelsTurnAngle = d.wheelsTurnAngle.value_or(t.wheelsTurnAngle);
    t.frontTraction = d.frontTraction.value_or(t.frontTraction);
    t.rearTraction = d.rearTraction.value_or(t.rearTraction);
    if (car.model != "coupe") {
        const PlayerCarModel::Outline o = PlayerCarModel::outline(car.model);
        // "LR", "LF", "RF", "RR"
        t.wheelPoints = {glm::vec3(-o.track, 0, -o.wheelbase), glm::vec3(-o.track, 0, o.wheelbase),
                         glm::vec3(o.track, 0, o.wheelbase), glm::vec3(o.track, 0, -o.wheelbase)};
    }
    return t;
}

}  // namespace content
