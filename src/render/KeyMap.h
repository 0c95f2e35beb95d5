// SDL's physical keys to the engine's key codes. Physical positions, not the letters a
// layout prints, so movement keys sit under the same fingers on every keyboard.
#pragma once

#include <SDL_scancode.h>

#include "engine/input/KeyCode.h"

namespace render {

/// The engine key for a physical key; None for keys the engine does not name.
engine::KeyCode KeyFromScancode(SDL_Scancode scancode);

}  // namespace render
