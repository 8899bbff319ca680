/*
 * Forwards to the current engine's UiSystem and stores nothing, so the size follows whichever
 * engine is current.
 */
#include "engine/ui/Screen.h"

#include "engine/ui/UiSystem.h"

namespace engine {

int Screen::width() { return UiSystem::current().screenWidth(); }
int Screen::height() { return UiSystem::current().screenHeight(); }
void Screen::setSize(int width, int height) { UiSystem::current().setScreenSize(width, height); }

}  // namespace engine
