/*
 * Switches between the settings tabs, keeps the two volume sliders in step with the preference
 * store, and shows one line of text that runs out by itself. Enabling the screen restores the tab
 * held in OpenTab, loads the saved volumes and, where needed, reports settings problems. The
 * sliders' handlers write straight to Prefs, apart from the settings store. ShowMessage sets the
 * text and its end time, and Update clears it.
 */
#include "game/settings/SettingsScreen.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/SettingsStore.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/settings/GameSettings.h"
#include "game/state/SavedKeys.h"

namespace game {

namespace {
constexpr double kMessageSeconds = 4;

// Unscaled time, so a message still runs out when the game's time scale is 0.
double Now() { return engine::Runtime::Current().time().unscaledTime; }
}  // namespace

SP_REGISTER_COMPONENT(SettingsScreen) {
  type.Field("TabHighlights", &SettingsScreen::TabHighlights);
  type.Field("TabParts", &SettingsScreen::TabParts);
  type.Field("PartTabs", &SettingsScreen::PartTabs);
  type.Field("Message", &SettingsScreen::Message);
  type.Field("SoundSlider", &SettingsScreen::SoundSlider);
  type.Field("MusicSlider", &SettingsScreen::MusicSlider);
  type.Field("OpenTab", &SettingsScreen::OpenTab);
  type.Method("ShowTab", &SettingsScreen::ShowTab);
  type.Method("Open", &SettingsScreen::Open);
  type.Method("Close", &SettingsScreen::Close);
  type.Method("SoundChanged", &SettingsScreen::SoundChanged);
  type.Method("MusicChanged", &SettingsScreen::MusicChanged);
  type.SinglePerObject();
}

void SettingsScreen::OnEnable() {
  ShowTab(OpenTab);
  // The sliders show the saved volumes wherever the screen opens (the menu sets its own
  // at start; a level's are read here).
  if (engine::Slider* sound = SoundSlider.get()) sound->SetValueWithoutNotify(engine::Prefs::GetFloat(SavedKeys::Sound));
  // Set without notifying, so that filling in the slider is not taken for a player's change and
  // written back through MusicChanged.
  if (engine::Slider* music = MusicSlider.get()) music->SetValueWithoutNotify(engine::Prefs::GetFloat(SavedKeys::Music));
  // A settings file that could not be used is said where the player sees the settings,
  // the first time they open in a scene.
  if (!GameSettings::Store().problems().empty() && !problemsShown_) {
    // The flag belongs to this component, so closing and reopening the screen does not repeat the
    // line.
    problemsShown_ = true;
    ShowMessage("Some saved settings could not be read and are back to their defaults.");
  }
}

void SettingsScreen::Update() {
  if (engine::Text* line = Message.get(); line != nullptr && !line->text.empty() && Now() >= messageEndsAt_) line->text = "";
}

void SettingsScreen::ShowTab(int index) {
  // Kept so that OnEnable can return to this tab when the screen is shown again.
  OpenTab = index;
  for (size_t i = 0; i < TabHighlights.size(); ++i) TabHighlights[i]->SetActive(static_cast<int>(i) == index);
  // Several parts may share a tab: with PartTabs {0, 0, 1}, index 0 shows the first two parts and
  // hides the third. A part without a partner in PartTabs is left as it is.
  for (size_t i = 0; i < TabParts.size() && i < PartTabs.size(); ++i) TabParts[i]->SetActive(PartTabs[i] == index);
}

void SettingsScreen::Open() { gameObject().SetActive(true); }

void SettingsScreen::Close() { gameObject().SetActive(false); }

void SettingsScreen::SoundChanged(float value) { engine::Prefs::SetFloat(SavedKeys::Sound, value); }

void SettingsScreen::MusicChanged(float value) { engine::Prefs::SetFloat(SavedKeys::Music, value); }

// A new message replaces the current one and restarts the wait: shown at 10 s, it goes at the
// first Update from 14 s on.
void SettingsScreen::ShowMessage(const std::string& text) {
  if (engine::Text* line = Message.get()) {
    line->text = text;
    messageEndsAt_ = Now() + kMessageSeconds;
  }
}

}  // namespace game
