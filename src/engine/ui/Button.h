// A push button: a click (press and release over it) runs onClick while it is
// interactable. Its label is usually a Text on a child object.
#pragma once

#include "engine/core/EventBinding.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button final : public Selectable {
 public:
  EventBinding onClick;

  /// Runs onClick as a click would, if the button is interactable.
  void Press();

  void OnPointerClick(const PointerEventData& event) override;
  void OnSubmit() override { Press(); }
};

}  // namespace engine
