// The mouse cursor's lock mode and visibility. The front end applies them to the window
// (a locked cursor is hidden in the window centre and reports motion only).
#pragma once

#include "engine/input/InputTypes.h"

namespace engine {

class Cursor {
 public:
  static CursorLockMode lockState();
  static void SetLockState(CursorLockMode mode);
  static bool visible();
  static void SetVisible(bool visible);
};

}  // namespace engine
