#pragma once

#include <string>

namespace game {

// One help page: its title, its text and a picture name for an Image.
struct HowToMenuSO {
    std::string mechanicName;
    std::string mechanicDescription;
    std::string mechanicImage;
};

}  // namespace game
