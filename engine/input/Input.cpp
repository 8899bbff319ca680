/*
 * A static front for game code: each call looks up the current engine's InputSystem afresh and
 * forwards to it, so nothing is cached here and the answers follow whichever engine is current.
 */
#include "engine/input/Input.h"

#include "engine/input/InputSystem.h"

namespace engine {

float Input::getAxisRaw(std::string_view axisName) { return InputSystem::current().axisRaw(axisName); }
bool Input::getKey(std::string_view keyName) { return InputSystem::current().key(keyName); }
bool Input::getKeyDown(std::string_view keyName) { return InputSystem::current().keyDown(keyName); }
bool Input::getKeyUp(std::string_view keyName) { return InputSystem::current().keyUp(keyName); }
bool Input::getActionDown(InputAction action) { return InputSystem::current().actionDown(action); }
glm::vec2 Input::mousePosition() { return InputSystem::current().mousePosition(); }
int Input::touchCount() { return InputSystem::current().touchCount(); }

}  // namespace engine
