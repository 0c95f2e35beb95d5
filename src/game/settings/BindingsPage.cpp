/*
 * Turns a press on a row into a wait for one key, and that key into a saved binding. Listen
 * records the row, the side and the frame and suspends focus navigation; Update then polls the
 * input system until a bindable key goes down, hands it to Bind and ends the wait through
 * StopListening. The captions are written in Show alone, from the stored bindings and the waiting
 * state, so the methods that change either call it afterwards. The bindings themselves stay in the
 * settings store.
 */
#include "game/settings/BindingsPage.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"
#include "engine/prefs/SettingsStore.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiNavigation.h"
#include "game/settings/ControlNames.h"
#include "game/settings/GameSettings.h"
#include "game/settings/SettingsScreen.h"
#include "kit/ControlBindings.h"

namespace game {

using nlohmann::json;

namespace {

// The lambda takes unsigned char because toupper is undefined for negative values other than EOF,
// which a plain char can hold.
std::string Upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
  return text;
}

std::string CaptionOf(const std::string& control) {
  const kit::ControlBinding* binding = kit::ControlBindings::Find(control);
  return binding != nullptr ? std::string(binding->caption) : Upper(control);
}

}  // namespace

SP_REGISTER_COMPONENT(BindingsPage) {
  type.Field("Controls", &BindingsPage::Controls);
  type.Field("KeyTexts", &BindingsPage::KeyTexts);
  type.Field("PadTexts", &BindingsPage::PadTexts);
  type.Field("Screen", &BindingsPage::Screen);
  type.Method("ListenKey", &BindingsPage::ListenKey);
  type.Method("ListenPad", &BindingsPage::ListenPad);
  type.Method("ResetBindings", &BindingsPage::ResetBindings);
  type.SinglePerObject();
}

void BindingsPage::OnEnable() { Show(); }

void BindingsPage::OnDisable() { StopListening(); }

// Both checks come before any state changes, so a refused call leaves a wait in progress as it
// was. A call for another row while waiting moves the wait there.
void BindingsPage::Listen(int row, bool pad) {
  if (row < 0 || row >= static_cast<int>(Controls.size())) return;
  const kit::ControlBinding* binding = kit::ControlBindings::Find(Controls[static_cast<size_t>(row)]);
  if (pad && (binding == nullptr || binding->pad == engine::KeyCode::None)) return;  // a stick moves it
  listening_ = row;
  listeningPad_ = pad;
  listenedFrame_ = engine::Runtime::Current().time().frameCount;
  // The keys go to the binding, not to moving the focus.
  engine::Runtime::Current().GetSystem<engine::UiNavigation>().suspended = true;
  Show();
}

void BindingsPage::ListenKey(int row) { Listen(row, false); }

void BindingsPage::ListenPad(int row) { Listen(row, true); }

// Does nothing when no row waits, so only a wait that suspended navigation lets it go again. The
// row is cleared before Show, which would otherwise write the prompt once more.
void BindingsPage::StopListening() {
  if (listening_ < 0) return;
  listening_ = -1;
  if (engine::Runtime* runtime = engine::Runtime::TryCurrent()) runtime->GetSystem<engine::UiNavigation>().suspended = false;
  Show();
}

void BindingsPage::Update() {
  if (listening_ < 0 || engine::Runtime::Current().time().frameCount == listenedFrame_) return;
  engine::InputSystem& input = engine::Runtime::Current().GetSystem<engine::InputSystem>();
  if (input.GetKeyDown(engine::KeyCode::Escape) || input.GetKeyDown(engine::KeyCode::JoystickButton7)) {
    StopListening();  // Escape, or the pad's Start, gives up
    return;
  }
  // Codes are tried in ascending order, so of several keys pressed in one frame the lowest
  // bindable one wins. A pad button pressed while a keyboard key is awaited is passed over and the
  // wait goes on.
  for (size_t i = 1; i < engine::kKeyCodeCount; ++i) {
    auto key = static_cast<engine::KeyCode>(i);
    if (!input.GetKeyDown(key) || !GameSettings::Bindable(key, listeningPad_)) continue;
    // The row is read from listening_, so StopListening has to come after. The wait ends even when
    // Bind refuses the key.
    Bind(Controls[static_cast<size_t>(listening_)], listeningPad_, std::string(engine::KeyName(key)));
    StopListening();
    return;
  }
}

bool BindingsPage::Bind(const std::string& control, bool pad, const std::string& key) {
  std::string_view setting = pad ? GameSettings::PadBindings : GameSettings::KeyBindings;
  // Changes are made to a copy of the whole object, so a refused key leaves the stored bindings
  // untouched.
  json bindings = GameSettings::Store().Get(setting);
  std::string holder = GameSettings::BoundElsewhere(bindings, pad, control, key);
  if (!holder.empty()) {
    if (SettingsScreen* screen = Screen.get())
      screen->ShowMessage(ControlNames::KeyCaption(key) + " is already used by " + CaptionOf(holder) + ". Choose another key.");
    return false;
  }
  bindings[control] = key;
  std::string expected;
  if (!GameSettings::Store().Set(setting, bindings, &expected)) {
    if (SettingsScreen* screen = Screen.get()) screen->ShowMessage(ControlNames::KeyCaption(key) + " cannot be bound to " + CaptionOf(control) + ".");
    return false;
  }
  Show();
  return true;
}

void BindingsPage::ResetBindings() {
  StopListening();
  GameSettings::Store().Reset(GameSettings::KeyBindings);
  GameSettings::Store().Reset(GameSettings::PadBindings);
  Show();
}

void BindingsPage::Show() {
  json keys = GameSettings::Store().Get(GameSettings::KeyBindings);
  json pads = GameSettings::Store().Get(GameSettings::PadBindings);
  // Controls decides the rows; a text list that is shorter or has an empty reference is passed
  // over. With listening_ 2 and listeningPad_ true, row 2 shows the prompt in its pad text and
  // keeps its key in the other.
  for (size_t i = 0; i < Controls.size(); ++i) {
    bool waiting = static_cast<int>(i) == listening_;
    if (i < KeyTexts.size() && KeyTexts[i])
      KeyTexts[i]->text = waiting && !listeningPad_ ? "PRESS A KEY" : ControlNames::RowCaption(Controls[i], false, GameSettings::BoundKey(keys, false, Controls[i]));
    if (i < PadTexts.size() && PadTexts[i])
      PadTexts[i]->text = waiting && listeningPad_ ? "PRESS A BUTTON" : ControlNames::RowCaption(Controls[i], true, GameSettings::BoundKey(pads, true, Controls[i]));
  }
}

}  // namespace game
