// Marks a part of the UI that keyboard and gamepad navigation reaches (a menu's canvas, a
// level's pause panel): the widgets under an active group take part, others do not.
#pragma once

#include "engine/core/Component.h"

namespace engine {

class NavigationGroup final : public Component {};

}  // namespace engine
