// Clips its descendants to its own rectangle: they are drawn, and take pointer events,
// only inside it (a scroll view's viewport).
#pragma once

#include "engine/core/Component.h"

namespace engine {

class RectMask2D final : public Component {
 public:
  void Awake() override;
};

}  // namespace engine
