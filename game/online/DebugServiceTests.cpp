#include "game/online/DebugServiceTests.h"

#include "game/online/AdsManager.h"
#include "game/online/InternetReachabilityTest.h"

namespace game {

void DebugServiceTests::onStart() {
    // Owned by this display: the checker outlives the scene, its callbacks into us must not.
    if (InternetReachabilityTest* checker = InternetReachabilityTest::Instance) {
        checker->onCarrierAvailable.subscribe(this, [this] { write(internetStatus, "Carrier has been Connected"); });
        checker->onWifiAvailable.subscribe(this, [this] { write(internetStatus, "Wifi has been Connected"); });
    }
    if (AdsManager* ads = AdsManager::Instance)
        ads->OnAdsInitialised.subscribe(this, [this] { write(AdsStatus, "ADS has been Initialized"); });
}

void DebugServiceTests::write(engine::Text* label, const char* text) {
    if (label) label->setText(text);
}

}  // namespace game
