// Marks the button that Escape (a gamepad's B, a phone's back key) presses while it can be
// reached: a panel's Back, a dialog's Close. When several can, the one a press at its
// centre reaches and that lies last in hierarchy order (drawn on top) is pressed.
#pragma once

#include "engine/core/Component.h"

namespace engine {

class CancelButton final : public Component {};

}  // namespace engine
