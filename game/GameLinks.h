#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/SenderEvent.h"

namespace game {

class InGamePlayerStatusUI;

// How the camera, the run configuration and the helpers reach singletons of subsystems that are
// built on their own (car condition, display, score, time-attack clock). Each link returns what
// the live singleton offers, or null when the scene has none; an empty link counts as null.
//
// SEAM: these stand in for `GameManager::Instance`, `PlayerCollision::Instance`, `InGamePlayerStatusUI::Instance`,
// `RoadBonusScoreCalc::Instance` and `TimeAttackManager::Instance` until those classes exist.
// When one lands, its callers (CameraCustom::onStart and ::onPhysicsStep, GameLevelSettings::
// onCreate, UtilsClass::onStart, TrafficCarPoolSpawner::onFrame) read its `Instance` directly and its link here is deleted.
// Tests fill the links with small doubles.
class GameLinks {
public:
    // GameManager::Instance->gameHasEnded.
    static inline std::function<const bool*()> gameHasEnded;
    // PlayerCollision::Instance->OnCollision and ->OnHealthZero.
    static inline std::function<engine::Event*()> playerCollisionOnCollision;
    static inline std::function<engine::SenderEvent*()> playerCollisionOnHealthZero;
    // InGamePlayerStatusUI::Instance->currentSpeed (the display speed).
    static inline std::function<const float*()> statusUICurrentSpeed;
    // RoadBonusScoreCalc::Instance->highSpeedBarrier.
    static inline std::function<const float*()> scoreHighSpeedBarrier;
    // TimeAttackManager::Instance, as the component whose enabled flag runs the clock.
    static inline std::function<engine::Component*()> timeAttackClock;
    // The scene's InGamePlayerStatusUI.
    static inline std::function<InGamePlayerStatusUI*()> sceneStatusUI;

    template <class T>
    static T* resolve(const std::function<T*()>& link) {
        return link ? link() : nullptr;
    }

    static void reset() {
        gameHasEnded = nullptr;
        playerCollisionOnCollision = nullptr;
        playerCollisionOnHealthZero = nullptr;
        statusUICurrentSpeed = nullptr;
        scoreHighSpeedBarrier = nullptr;
        timeAttackClock = nullptr;
        sceneStatusUI = nullptr;
    }
};

}  // namespace game
