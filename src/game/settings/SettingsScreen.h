// The settings screen, one prefab for the menu and the pause panel: its tabs (controls,
// bindings, touch, graphics, audio, accessibility), a line for what the player needs to
// know (a key already taken, a settings file that could not be read), and, in a level,
// its own way back and the two volume sliders. The rows themselves are SettingWidgets,
// the bindings KeyBindingRows and the touch layout its editor.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Slider;
class Text;
}  // namespace engine

namespace game {

class SettingsScreen : public engine::Component {
 public:
  // --- Scene fields ----------------------------------------------------------------------------
  /// One highlight per tab: the open tab's is shown.
  std::vector<engine::Ref<engine::GameObject>> TabHighlights;
  /// The screen's parts and the tab each belongs to (parallel lists).
  std::vector<engine::Ref<engine::GameObject>> TabParts;
  std::vector<int> PartTabs;
  /// The line for messages.
  engine::Ref<engine::Text> Message;
  /// The volume sliders; in a level they save the volumes themselves.
  engine::Ref<engine::Slider> SoundSlider;
  engine::Ref<engine::Slider> MusicSlider;
  int OpenTab = 0;

  void OnEnable() override;
  void Update() override;

  // --- Bound in the scene ---------------------------------------------------------------------
  /// Shows tab index (0-based) and hides the others.
  void ShowTab(int index);
  /// Shows the screen (a level's pause panel opens it).
  void Open();
  /// Hides the screen (a level's Back; the menu's Back is the menu's own).
  void Close();
  /// A level's volume sliders: the saved "Sound" and "Music", as the menu's sliders keep them.
  void SoundChanged(float value);
  void MusicChanged(float value);

  /// Shows a line for a few seconds.
  void ShowMessage(const std::string& text);

 private:
  double messageEndsAt_ = 0;
  bool problemsShown_ = false;
};

}  // namespace game
