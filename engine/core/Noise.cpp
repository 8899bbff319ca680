/*
 * Takes the z = 0 slice of stb's 3D noise and maps -1..1 to 0..1, so 0 becomes 0.5; the clamp
 * catches overshoot.
 */
#include "engine/core/Noise.h"

#include <algorithm>

#define STB_PERLIN_IMPLEMENTATION
#include <stb_perlin.h>

namespace engine {

float Noise::perlin(float x, float y) {
    const float n = stb_perlin_noise3(x, y, 0.0f, 0, 0, 0);
    return std::clamp(n * 0.5f + 0.5f, 0.0f, 1.0f);
}

}  // namespace engine
