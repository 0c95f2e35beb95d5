// Marks a panel that wants the pointer while it shows: the pause and result panels, the
// tutorial's message, the briefing, the hints. On a desktop the mouse is let go while one
// is up and taken again when the last one goes (DesktopControls); Enter or Space presses
// its main button.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
}

namespace game {

class PointerPanel : public engine::Component {
 public:
  /// Hides the panel: bound to its button after the call that acts (CONTINUE, OK).
  void Dismiss() { gameObject().SetActive(false); }

  /// What Enter or Space presses; none leaves those keys alone.
  engine::Ref<engine::Button> MainButton;
};

}  // namespace game
