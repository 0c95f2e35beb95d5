// The settings screen's key bindings: a row per control of the kit with its key and its
// gamepad button. Pressing either one waits for the next key (or button) and binds it;
// Escape stops waiting. A key that another control holds is refused with a word on the
// screen's message line, a reset puts back every default. Saved at once; the input table
// follows through the settings.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}  // namespace engine

namespace game {

class SettingsScreen;

class BindingsPage : public engine::Component {
 public:
  // --- Scene fields ----------------------------------------------------------------------------
  /// The rows' controls by the kit's names, and their key and button texts (parallel lists).
  std::vector<std::string> Controls;
  std::vector<engine::Ref<engine::Text>> KeyTexts;
  std::vector<engine::Ref<engine::Text>> PadTexts;
  /// Where refusals are said.
  engine::Ref<SettingsScreen> Screen;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  // --- Bound in the scene ---------------------------------------------------------------------
  /// Waits for a key for row (0-based).
  void ListenKey(int row);
  /// Waits for a gamepad button for row.
  void ListenPad(int row);
  /// Every control back to its default key and button.
  void ResetBindings();

  /// The row waiting for a key, or -1.
  int listening() const { return listening_; }

  /// Binds key (by name) to control, as a press while waiting does; false, with what was
  /// said on the message line, when it may not take it.
  bool Bind(const std::string& control, bool pad, const std::string& key);

 private:
  void Listen(int row, bool pad);
  void StopListening();
  void Show();

  int listening_ = -1;
  bool listeningPad_ = false;
  long long listenedFrame_ = -1;  // the press that began waiting is not the key to bind
};

}  // namespace game
