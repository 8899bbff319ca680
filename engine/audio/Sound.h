#pragma once

#include <string>
#include <vector>

namespace engine {

// A synthesised sound: mono samples at the mixer's rate; a looped one wraps without a seam.
struct Sound {
    std::string name;
    std::vector<float> samples;
    bool looped = false;
};

}  // namespace engine
