#pragma once

#include <string>

#include "engine/core/EngineSystem.h"

namespace engine {

class AdsInitializationListener;
class AdsLoadListener;
class AdsShowListener;

// A rewarded-video ads service. Every call returns at once; its outcome reaches the listener
// later, through the frame loop, never inside the call. A listener that is destroyed first is
// simply not called.
class AdsService : public EngineSystem {
public:
    virtual void initialize(const std::string& gameId, bool testMode, AdsInitializationListener* listener) = 0;
    virtual bool isInitialized() const = 0;
    virtual void load(const std::string& adUnitId, AdsLoadListener* listener) = 0;
    virtual void show(const std::string& adUnitId, AdsShowListener* listener) = 0;

    // The current engine's service: one added to it with Engine::addSystem, else the built-in
    // offline service (made on first use).
    static AdsService& current();
};

}  // namespace engine
