// One row of the settings screen bound to one setting: a slider, a toggle, or arrow
// buttons that step through the setting's choices, and a text that shows the value as a
// player reads it ("1.50x", "70°", "80%", "ON", "HIGH"). A change is saved at once; the
// row follows changes made elsewhere (a reset, the command line's values for this run).
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Slider;
class Text;
class Toggle;
}  // namespace engine

namespace game {

class SettingWidget : public engine::Component {
 public:
  // --- Scene fields ----------------------------------------------------------------------------
  /// The setting's key in the settings store.
  std::string Key;
  /// Shows the value; may be left unset.
  engine::Ref<engine::Text> Value;
  /// How the value reads: "times" (1.50x), "degrees" (70°), "percent" (a share: 0.8 is
  /// 80%), "onoff" (ON, OFF), "caption" (a choice in capitals); "" for the number itself.
  std::string Format;
  /// A choice among values the setting's own kind does not list (frame caps): each value
  /// as JSON text ("0", "60"), with the caption it shows ("NONE", "60").
  std::vector<std::string> Values;
  std::vector<std::string> Captions;
  /// The slider or toggle on this object, found when the component wakes.
  engine::Ref<engine::Slider> slider;
  engine::Ref<engine::Toggle> toggle;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  // --- Bound in the scene ---------------------------------------------------------------------
  /// The slider moved: saves its value.
  void SliderMoved(float value);
  /// The toggle flipped: saves its state.
  void Toggled(bool on);
  /// An arrow button: the next (1) or previous (-1) choice, wrapping round.
  void Step(int by);

  /// Puts the saved value on the widget and its text.
  void Show();
  /// The value as this row's text shows it.
  std::string Caption(const nlohmann::json& value) const;

 private:
  /// The values to step through: Values, or the setting's own choices.
  std::vector<nlohmann::json> Choices() const;
  void Save(const nlohmann::json& value);

  int listener_ = 0;
  bool showing_ = false;  // Show is moving the widget: its own change is no new value
};

}  // namespace game
