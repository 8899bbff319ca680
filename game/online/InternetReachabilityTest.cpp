#include "game/online/InternetReachabilityTest.h"

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/services/Reachability.h"

namespace game {

void InternetReachabilityTest::onCreate() {
    // Every visit to the main menu builds another; the first one keeps serving.
    if (Instance && Instance != this) {
        engine::Engine::current().destroy(*this);
        return;
    }
    bindInstance(Instance);
    engine::SceneManager::dontDestroyOnLoad(gameObject());
}

void InternetReachabilityTest::CheckInternetConnection() {
    switch (engine::Reachability::internetReachability()) {
    case engine::NetworkReachability::NotReachable:
        isConnected = false;
        return;
    case engine::NetworkReachability::ReachableViaCarrierDataNetwork:
        isConnected = true;
        onInternetEnable.raise();
        onCarrierAvailable.raise();
        engine::Debug::log("Connected to mobile data");
        return;
    case engine::NetworkReachability::ReachableViaLocalAreaNetwork:
        isConnected = true;
        onWifiAvailable.raise();
        onInternetEnable.raise();
        engine::Debug::log("Connected to Wi-Fi, Has internet Access");
        return;
    }
}

}  // namespace game
