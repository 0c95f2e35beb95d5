/*
 * Ties one stored setting to a slider, a toggle and a caption, in both directions. SliderMoved,
 * Toggled and Step turn an action into json for Save, which sets the store; Show copies the stored
 * value back out, after a save and when the listener from OnEnable reports the key. Both
 * directions share showing_, which keeps a refresh from being taken for a change. Awake comes
 * first, as it finds the widgets and makes sure the key exists.
 */
#include "game/settings/SettingWidget.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/SettingsStore.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/settings/GameSettings.h"

namespace game {

using nlohmann::json;

SP_REGISTER_COMPONENT(SettingWidget) {
  type.Field("Key", &SettingWidget::Key);
  type.Field("Value", &SettingWidget::Value);
  type.Field("Format", &SettingWidget::Format);
  type.Field("Values", &SettingWidget::Values);
  type.Field("Captions", &SettingWidget::Captions);
  type.Method("SliderMoved", &SettingWidget::SliderMoved);
  type.Method("Toggled", &SettingWidget::Toggled);
  type.Method("Step", &SettingWidget::Step);
  type.NoFrameSteps();
}

void SettingWidget::Awake() {
  // Either lookup may find nothing, as on a row that only steps through choices; Show tests both
  // before use.
  slider = GetComponent<engine::Slider>();
  toggle = GetComponent<engine::Toggle>();
  if (GameSettings::Store().Find(Key) == nullptr)
    throw engine::MissingReference("SettingWidget on \"" + name() + "\": no setting \"" + Key + "\"");
}

void SettingWidget::OnEnable() {
  // The listener holds a Ref instead of this, so that it can tell when the widget is gone and do
  // nothing.
  engine::Ref<SettingWidget> self = this;
  listener_ = GameSettings::Store().AddListener([self](const std::string& key) {
    if (SettingWidget* widget = self.get(); widget != nullptr && key == widget->Key) widget->Show();
  });
  // Picks up changes made while the widget was disabled and had no listener.
  Show();
}

void SettingWidget::OnDisable() {
  // The store goes with its runtime, so with none current there is nothing to remove the listener
  // from.
  if (engine::Runtime* runtime = engine::Runtime::TryCurrent()) runtime->GetSystem<engine::SettingsStore>().RemoveListener(listener_);
  listener_ = 0;
}

// --- Showing ----------------------------------------------------------------------------------------

std::string SettingWidget::Caption(const json& value) const {
  // When Values is not empty, Choices returns one entry for each of its texts, so choices[i] is in
  // range in the loop below.
  std::vector<json> choices = Choices();
  for (size_t i = 0; i < Values.size() && i < Captions.size(); ++i)
    if (choices[i] == value) return Captions[i];
  char text[32];
  if (value.is_boolean()) return Format == "onoff" || Format.empty() ? (value.get<bool>() ? "ON" : "OFF") : "";
  if (value.is_string()) {
    std::string caption = value.get<std::string>();
    if (Format == "caption") std::transform(caption.begin(), caption.end(), caption.begin(), [](unsigned char c) { return std::toupper(c); });
    return caption;
  }
  if (!value.is_number()) return value.dump();
  double number = value.get<double>();
  // As "times", 1.5 reads "1.50x"; as "percent", 0.85 reads "85%". Rounding matters there: 0.29 *
  // 100 comes out just under 29 in floating point, and a plain cast would show 28.
  if (Format == "times") std::snprintf(text, sizeof text, "%.2fx", number);
  else if (Format == "degrees") std::snprintf(text, sizeof text, "%d\u00b0", static_cast<int>(std::lround(number)));
  else if (Format == "percent") std::snprintf(text, sizeof text, "%d%%", static_cast<int>(std::lround(number * 100)));
  else std::snprintf(text, sizeof text, "%g", number);
  return text;
}

void SettingWidget::Show() {
  const json& value = GameSettings::Store().Get(Key);
  // SliderMoved and Toggled do nothing while this is set, so a callback raised by the two calls
  // below cannot save the value being shown.
  showing_ = true;
  if (engine::Slider* s = slider.get(); s != nullptr && value.is_number()) s->SetValueWithoutNotify(value.get<float>());
  if (engine::Toggle* t = toggle.get(); t != nullptr && value.is_boolean()) t->SetIsOnWithoutNotify(value.get<bool>());
  showing_ = false;
  if (engine::Text* text = Value.get()) text->text = Caption(value);
}

// --- Changing ---------------------------------------------------------------------------------------

std::vector<json> SettingWidget::Choices() const {
  std::vector<json> choices;
  if (!Values.empty()) {
    // With exceptions off, a text that is not json becomes a discarded value instead of throwing,
    // which keeps the places in step with Captions. A string choice has to carry its own json
    // quotes.
    for (const std::string& text : Values) choices.push_back(json::parse(text, nullptr, false));
    return choices;
  }
  if (const engine::SettingDefinition* definition = GameSettings::Store().Find(Key))
    for (const std::string& choice : definition->choices) choices.emplace_back(choice);
  return choices;
}

void SettingWidget::Save(const json& value) {
  std::string expected;
  if (!GameSettings::Store().Set(Key, value, &expected))
    engine::Log::Warning("setting " + Key + ": " + value.dump() + " is not " + expected);
  Show();  // the text, and the widget back where the store holds the value
}

void SettingWidget::SliderMoved(float value) {
  if (showing_) return;
  const engine::SettingDefinition* definition = GameSettings::Store().Find(Key);
  // The slider gives a float, so for an Int setting 72.6 is saved as the integer 73.
  if (definition != nullptr && definition->kind == engine::SettingDefinition::Kind::Int) Save(json(static_cast<int>(std::lround(value))));
  else Save(json(value));
}

void SettingWidget::Toggled(bool on) {
  if (!showing_) Save(json(on));
}

void SettingWidget::Step(int by) {
  std::vector<json> choices = Choices();
  if (choices.empty()) return;
  const json& current = GameSettings::Store().Get(Key);
  auto found = std::find(choices.begin(), choices.end(), current);
  auto count = static_cast<int>(choices.size());
  // A stored value that is not among the choices leads to the first one, whichever way the step
  // goes.
  int index = found == choices.end() ? 0 : static_cast<int>(found - choices.begin()) + by;
  // In C++ the remainder keeps the sign, hence the added count. Stepping back from the first of 4
  // gives -1, then -1 + 4 = 3, the last; stepping on from the last gives 4, then 0.
  index = ((index % count) + count) % count;
  Save(choices[static_cast<size_t>(index)]);
}

}  // namespace game
