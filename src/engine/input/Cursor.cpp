/*
 * Passes each cursor query and change straight to the current runtime's input system, keeping no
 * lock mode or visibility of its own.
 */
#include "engine/input/Cursor.h"

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"

namespace engine {

CursorLockMode Cursor::lockState() { return Input::system().cursorLockState(); }
void Cursor::SetLockState(CursorLockMode mode) { Input::system().SetCursorLockState(mode); }
bool Cursor::visible() { return Input::system().cursorVisible(); }
void Cursor::SetVisible(bool visible) { Input::system().SetCursorVisible(visible); }

}  // namespace engine
