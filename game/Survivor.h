#pragma once

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"

namespace game {

// The app-long singletons the main menu makes (the save data, the connectivity check): the first
// one created takes the slot and outlives every scene load; one made by a later visit to the menu
// removes itself, so they never pile up. False for the one that gave way.
class Survivor {
public:
    template <class T>
    static bool claim(T& self, T*& slot) {
        if (slot && slot != &self) {
            engine::Engine::current().destroy(self);
            return false;
        }
        self.bindInstance(slot);
        engine::SceneManager::dontDestroyOnLoad(self.gameObject());
        return true;
    }
};

}  // namespace game
