#pragma once

#include "engine/core/Event.h"
#include "engine/core/Script.h"

namespace game {

// Asks the platform how the device reaches the internet and announces it. Lives from the main
// menu until the app ends, so one checker serves every driving scene; each run asks it once,
// when the run starts. Subscribers from a scene subscribe with themselves as owner, so a scene
// that is gone is never called back.
class InternetReachabilityTest : public engine::Script {
public:
    static inline InternetReachabilityTest* Instance = nullptr;

    engine::Event onInternetEnable;
    engine::Event onWifiAvailable;
    engine::Event onCarrierAvailable;
    float timer = 0.0f;      // scene-set; nothing reads it
    float timerMax = 10.0f;  // scene-set; nothing reads it
    bool isConnected = false;

    void onCreate() override;

    void CheckInternetConnection();
};

}  // namespace game
