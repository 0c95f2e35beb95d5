// Marks the object of a flag for the scene; it has no behaviour and nothing looks for it.
#pragma once

#include "engine/core/Component.h"

namespace game {

class CaptureFlag : public engine::Component {};

}  // namespace game
