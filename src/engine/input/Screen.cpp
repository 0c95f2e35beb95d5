/*
 * Forwards the window size held by the input system, keeping no copy.
 */
#include "engine/input/Screen.h"

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"

namespace engine {

int Screen::width() { return Input::system().screenWidth(); }
int Screen::height() { return Input::system().screenHeight(); }

}  // namespace engine
