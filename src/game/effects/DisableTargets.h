// A button handler that hides or shows two groups of target images together and
// relabels the button. The blue root image alone decides: enabled, both groups are
// hidden; disabled, both are shown, whatever state the red images were in.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"

namespace game {

class DisableTargets : public engine::Component {
 public:
  /// Roots of the two groups; the images on each root's active descendants belong to it.
  engine::Ref<engine::Image> TargetBlue;
  engine::Ref<engine::Image> TargetRed;

  /// Flips both groups and sets the label (the first text on this object or below it)
  /// to what the next click will do.
  void Click();
};

}  // namespace game
