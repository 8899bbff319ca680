/*
 * Turns one reachability query into the isConnected flag and events: a connection raises
 * onInternetEnable plus the event for its kind of network.
 */
#include "game/online/InternetReachabilityTest.h"

#include "engine/core/Debug.h"
#include "engine/services/Reachability.h"
#include "game/Survivor.h"

namespace game {

void InternetReachabilityTest::onCreate() {
    // Every visit to the main menu builds another; the first one keeps serving.
    Survivor::claim(*this, Instance);
}

void InternetReachabilityTest::CheckInternetConnection() {
    switch (engine::Reachability::internetReachability()) {
    case engine::NetworkReachability::NotReachable:
        // No event is raised here, so the flag alone tells of a missing connection.
        isConnected = false;
        return;
    case engine::NetworkReachability::ReachableViaCarrierDataNetwork:
        // Set before the events, so a subscriber that reads the flag already sees true.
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
