// The pop-up spawner of a level: every Message call copies the pop-up template beside
// the spawner and writes the text into it, so several pop-ups can be on screen at once;
// each removes itself 1.5 s later (MessageChild).
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/PrefabRef.h"
#include "engine/core/Ref.h"

namespace game {

class MessageManager : public engine::Component {
 public:
  /// The spawner of the current scene; set when it wakes.
  static inline engine::Ref<MessageManager> instance;

  /// Shows text as a new pop-up: a copy of the template at the spawner's world position,
  /// unrotated, beside the spawner under its parent, with the text on the copy's root.
  void Message(const std::string& text);

  void Awake() override;

  // --- Fields ----------------------------------------------------------------------------------
  /// The pop-up: its root carries the Text that receives the message and a MessageChild.
  engine::PrefabRef MessageChild;
};

}  // namespace game
