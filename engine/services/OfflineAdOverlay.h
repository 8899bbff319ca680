#pragma once

#include <string>

#include "engine/core/Component.h"

namespace engine {

// The screen of the offline placeholder ad, a canvas on the "UI" layer over everything: the
// "video" ("AdVideo", a full-screen picture that slowly changes colour, the app's logo, a
// caption, a countdown bar and the seconds left) and a "Close" button, shown only from
// closeAfterSeconds on, whose click ends the ad. OfflineAdsService makes it when
// an ad starts, advances it each frame and removes it when the ad ends.
class OfflineAdOverlay : public Component {
public:
    std::string adUnitId;
    double elapsedSeconds = 0.0;
    double lengthSeconds = 0.0;
    double closeAfterSeconds = 0.0;

    // How much of the placeholder video has played, 0 to 1.
    double progress() const { return lengthSeconds > 0.0 ? (elapsedSeconds < lengthSeconds ? elapsedSeconds / lengthSeconds : 1.0) : 1.0; }
};

}  // namespace engine
