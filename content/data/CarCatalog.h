#pragma once

#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include "content/data/Tuning.h"

namespace content {

// The showroom's eleven cars as the designer describes them in content/data/cars.json: what the
// showroom shows (name, description, ratings 0..100), the model kind and paints, and the drive
// values that make each car drive as its ratings promise. A drive value a car leaves out is the
// tuning's own, so the first car drives exactly as the tuning's car.
class CarCatalog {
public:
    struct Drive {
        std::optional<float> accelSpeed, brakeSpeed, wheelsTurnAngle, frontTraction, rearTraction;
    };
    struct Car {
        int carIndex = 0;
        std::string carName;
        std::string carDescription;
        float carSpeed = 0.0f, carHandling = 0.0f, carBraking = 0.0f;
        std::string model;  // a PlayerCarModel kind
        glm::vec3 paint{0.78f, 0.08f, 0.07f};
        glm::vec3 stripe{0.95f, 0.95f, 0.92f};
        Drive drive;
    };

    static constexpr int kCars = 11;

    // Throws DataError naming the key for a value of the wrong type or outside its range.
    static std::vector<Car> fromJson(const DataValue& j);
    // content/data/cars.json, read once.
    static const std::vector<Car>& standard();
    // The car at `index`, the first one for an index out of range.
    static const Car& at(int index);
    // The tuning's car with this car's drive values and, for a model of its own, its wheel points.
    static Tuning::Car tuned(const Tuning::Car& base, const Car& car);
};

}  // namespace content
