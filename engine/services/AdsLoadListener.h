#pragma once

#include <memory>
#include <string>

#include "engine/services/AdsErrors.h"

namespace engine {

// Told when an ad unit is ready to show, or why it is not. Callbacks come through the frame
// loop, and never after the listener is gone.
class AdsLoadListener {
public:
    virtual ~AdsLoadListener() = default;
    virtual void onAdLoaded(const std::string& adUnitId) = 0;
    virtual void onAdFailedToLoad(const std::string& adUnitId, AdsLoadError error, const std::string& message) = 0;

    std::weak_ptr<void> loadListenerLife() const { return life_; }

protected:
    AdsLoadListener() = default;
    AdsLoadListener(const AdsLoadListener&) = delete;
    AdsLoadListener& operator=(const AdsLoadListener&) = delete;

private:
    std::shared_ptr<char> life_ = std::make_shared<char>();
};

}  // namespace engine
