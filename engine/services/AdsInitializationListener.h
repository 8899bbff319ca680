#pragma once

#include <memory>
#include <string>

#include "engine/services/AdsErrors.h"

namespace engine {

// Told how an ads service's initialisation ended. Callbacks come through the frame loop, and
// never after the listener is gone.
class AdsInitializationListener {
public:
    virtual ~AdsInitializationListener() = default;
    virtual void onInitializationComplete() = 0;
    virtual void onInitializationFailed(AdsInitializationError error, const std::string& message) = 0;

    std::weak_ptr<void> initializationListenerLife() const { return life_; }

protected:
    AdsInitializationListener() = default;
    AdsInitializationListener(const AdsInitializationListener&) = delete;
    AdsInitializationListener& operator=(const AdsInitializationListener&) = delete;

private:
    std::shared_ptr<char> life_ = std::make_shared<char>();
};

}  // namespace engine
