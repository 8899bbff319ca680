/*
 * Turns the parsed car list into checked Car records and lays a car's own drive values over the
 * tuning's car. standard() hands fromJson to DataFile::parse and keeps the resulting list for the
 * life of the process; at() picks from that list by position. tuned() then combines one such car
 * with a base tuning, where a drive value missing from the JSON has stayed an empty optional and
 * so leaves the base value in place.
 */
#include "content/data/CarCatalog.h"

#include "content/data/DataFile.h"
#include "content/models/PlayerCarModel.h"

namespace content {

namespace {

// A missing key leaves `out` empty, which is different from a value of 0: tuned() falls back to
// the base only for an empty one.
void read(const DataValue& j, const char* key, std::optional<float>& out, Tuning::Range range) {
    if (auto v = j.find(key)) out = v->number(range.lo, range.hi);
}

}  // namespace

std::vector<CarCatalog::Car> CarCatalog::fromJson(const DataValue& j) {
    std::vector<Car> cars;
    for (const DataValue& c : j.at("cars").list(kCars, kCars)) {
        Car car;
        car.carIndex = c.at("carIndex").whole(0, kCars - 1);
        car.carName = c.at("carName").text(200);
        c.read("carDescription", car.carDescription);
        car.carSpeed = c.at("carSpeed").number(0.0, 100.0);
        car.carHandling = c.at("carHandling").number(0.0, 100.0);
        car.carBraking = c.at("carBraking").number(0.0, 100.0);
        const DataValue model = c.at("model");
        car.model = model.text();
        if (!PlayerCarModel::known(car.model)) model.fail("is not a model of player car (got " + model.shown() + ")");
        c.read("paint", car.paint, 0.0, 1.0);
        c.read("stripe", car.stripe, 0.0, 1.0);
        if (auto d = c.find("drive")) {
            read(*d, "accelSpeed", car.drive.accelSpeed, Tuning::kAccelSpeed);
            read(*d, "brakeSpeed", car.drive.brakeSpeed, Tuning::kBrakeSpeed);
            read(*d, "wheelsTurnAngle", car.drive.wheelsTurnAngle, Tuning::kWheelsTurnAngle);
            read(*d, "frontTraction", car.drive.frontTraction, Tuning::kTraction);
            read(*d, "rearTraction", car.drive.rearTraction, Tuning::kTraction);
            d->done();
        }
        // The index must equal the number of cars already read, so the third entry has to carry
        // carIndex 2. This rules out gaps and duplicates and lets at() use a carIndex directly as
        // a position in the list.
        if (car.carIndex != static_cast<int>(cars.size()))
            c.fail("(" + car.carName + ") is listed out of its carIndex order (carIndex " + std::to_string(car.carIndex) + ")");
        c.done();
        cars.push_back(std::move(car));
    }
    j.done();
    return cars;
}

const std::vector<CarCatalog::Car>& CarCatalog::standard() {
    // If parsing throws, the static stays uninitialised and the next call tries again.
    static const std::vector<Car> cars = DataFile::parse("cars.json", fromJson);
    return cars;
}

const CarCatalog::Car& CarCatalog::at(int index) {
    const auto& cars = standard();
    // With eleven cars, -1 and 11 both give car 0. The sign is tested before the cast, as a
    // negative index would turn into a huge size_t.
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
    // A coupe keeps the base's wheel points; other models take theirs from their outline.
    if (car.model != "coupe") {
        const PlayerCarModel::Outline o = PlayerCarModel::outline(car.model);
        // "LR", "LF", "RF", "RR"
        t.wheelPoints = {glm::vec3(-o.track, 0, -o.wheelbase), glm::vec3(-o.track, 0, o.wheelbase),
                         glm::vec3(o.track, 0, o.wheelbase), glm::vec3(o.track, 0, -o.wheelbase)};
    }
    return t;
}

}  // namespace content
