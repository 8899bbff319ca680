#pragma once

#include <memory>
#include <string>

#include "engine/services/AdsErrors.h"

namespace engine {

// Told how showing an ad unit goes: failure, start, a click on the ad, and its end. Callbacks
// come through the frame loop, and never after the listener is gone.
class AdsShowListener {
public:
    virtual ~AdsShowListener() = default;
    virtual void onShowFailure(const std::string& adUnitId, AdsShowError error, const std::string& message) = 0;
    virtual void onShowStart(const std::string& adUnitId) = 0;
    virtual void onShowClick(const std::string& adUnitId) = 0;
    virtual void onShowComplete(const std::string& adUnitId, AdsShowCompletionState state) = 0;

    std::weak_ptr<void> showListenerLife() const { return life_; }

protected:
    AdsShowListener() = default;
    AdsShowListener(const AdsShowListener&) = delete;
    AdsShowListener& operator=(const AdsShowListener&) = delete;

private:
    std::shared_ptr<char> life_ = std::make_shared<char>();
};

}  // namespace engine
