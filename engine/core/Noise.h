#pragma once

namespace engine {

// Two-dimensional Perlin noise with values in 0..1.
class Noise {
public:
    static float perlin(float x, float y);
};

}  // namespace engine
