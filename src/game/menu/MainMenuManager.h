// The controller of the menu scene: its six panels and the moves between them, the
// volume settings, the coin display, the message box, the store links, quitting, and
// the loading of the chosen level behind the loading panel. It also runs the mission
// panel: the mission list with its locks, the selected mission's details typed out
// letter by letter, and the choice that travels into the level scene in its statics.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class AudioSource;
class Button;
class GameObject;
class Image;
class ScrollRect;
class Slider;
class Text;
}  // namespace engine

namespace game {

class CoinPopup;

class MainMenuManager : public engine::Component {
 public:
  // Panels by index in MenuPanels.
  static constexpr int kHomePanel = 0;
  static constexpr int kSecondaryPanel = 1;
  static constexpr int kGunPanel = 2;
  static constexpr int kMissionPanel = 3;
  static constexpr int kLoadingPanel = 4;
  static constexpr int kQuitPanel = 5;
  static constexpr int kPanelCount = 6;

  // --- Cross-scene choice: kept for the whole run, never saved ------------------------------
  /// The live menu; empty once its scene is gone.
  static inline engine::Ref<MainMenuManager> Instance;
  /// The selected mission, 1-based; the level plays level index CurrentMission - 1.
  static inline int CurrentMission = 0;
  /// The selected mission's coin award, paid when the level is completed.
  static inline int AwardMissionSpec = 0;
  /// Set by a level's Next and never cleared: the menu then opens on the mission panel.
  static inline bool IsNext = false;

  // --- Scene fields ------------------------------------------------------------------------
  bool deleteAll = false;
  /// Home, secondary, gun, mission, loading and quit-confirmation panel, in that order.
  std::vector<engine::Ref<engine::GameObject>> MenuPanels;
  engine::Ref<engine::Text> TotalCash;
  engine::Ref<engine::Text> MissionTitle;
  engine::Ref<engine::Text> MissionDesc;
  engine::Ref<engine::Text> MissionCash;
  engine::Ref<engine::Text> MissionGun;
  engine::Ref<engine::Text> MissionDamage;
  /// One per mission; each button's label is the Text on its child at index 2.
  std::vector<engine::Ref<engine::Button>> MissionButtons;
  /// One per gun index: what the mission panel shows of the gun.
  std::vector<engine::Ref<engine::GameObject>> MissionGuns;
  /// One selection highlight per mission.
  std::vector<engine::Ref<engine::GameObject>> MissionSel;
  std::vector<std::string> GunsDamage;
  std::vector<std::string> MissionDetails;
  std::vector<int> MissionAward;
  engine::Ref<engine::Button> PlayBtn;
  /// Carries the Text that Message writes.
  engine::Ref<engine::GameObject> MessageBox;
  engine::Ref<engine::Slider> SoundSlider;
  engine::Ref<engine::Slider> MusicSlider;
  engine::Ref<engine::AudioSource> SoundAS;
  engine::Ref<engine::AudioSource> MusicAS;
  engine::Ref<engine::Image> LoadingBar;
  engine::Ref<engine::Image> LoadingCircle;
  engine::Ref<engine::Text> LoadingText;
  engine::Ref<engine::ScrollRect> scrollRect;
  /// The store links' settings: the store's web host, the maker's store account name
  /// and this game's package identifier.
  std::string StoreHost;
  std::string StoreAccount;
  std::string StorePackageId;
  // What the player sees of what happened (each may be left unset):
  /// One per mission: a lock shown on the mission's button while it is locked.
  std::vector<engine::Ref<engine::GameObject>> MissionLocks;
  /// Pops up every change of the coin balance.
  engine::Ref<CoinPopup> CoinChange;
  /// A line shown for a few seconds above every panel ("Could not open the store page"),
  /// in the Text on it or under it.
  engine::Ref<engine::GameObject> Notice;

  // --- State ---------------------------------------------------------------------------------
  /// The selected mission's description, one entry per character, for the typewriter.
  std::vector<std::string> FirstChar;
  /// 0-based index of the last mission passed to MissionSelection.
  int MissionSelectedTemp = 0;
  /// Build index of the scene the loading sequence loads.
  int SceneToLoad = 1;

  // --- Lifecycle -----------------------------------------------------------------------------
  void Awake() override;
  void Start() override;
  /// Shows the coin balance and pops up its changes (and makes the start-up scroll once
  /// the list is first shown).
  void Update() override;

  // --- Operations bound in the scene -----------------------------------------------------------
  /// Flips Menu between active and inactive.
  void ToggleMenus(engine::GameObject* Menu);
  /// The navigation commands: "Start", "PlayGunSel", "PlayMissionSel", "BackClick",
  /// "Yes", "No", "MoreGames", "RateUs"; any other text does nothing.
  void MenuButtonClick(std::string_view Pid);
  void SoundSetting();
  void MusicSetting();
  void SelectEnvironment(int EnvNo);
  /// Selects the mission at this 0-based index: details, lock, choice and scene index.
  void MissionSelection(int Pid);
  /// Applies the last selection again.
  void TempMissionSelectionforOnEnable();

  // --- Steps run by name -------------------------------------------------------------------------
  /// Starts the waiting routine that loads the level (a timed call after the loading screen).
  void LevelToLoad();
  engine::Routine LoadYourAsyncScene();
  /// The loading panel's percentage and indicators for a load progress of 0 to 1.
  void ShowLoadingProgress(float progress);
  engine::Routine AutoType();

  /// The build index of the level scene that plays the mission at this 0-based index.
  static int SceneIndexForMission(int missionIndex);

  /// Shows text in Notice for a few seconds (logged when the scene has no Notice).
  void ShowNotice(const std::string& text);

 private:
  void LoadingScreen();
  void Message(const std::string& Content);
  /// Makes panel k the only active one.
  void ShowOnlyPanel(int k);
  engine::GameObject& Panel(int k) const;
  void LabelMissionButtons();
  void ScrollToMission(int missionIndex);
  void OpenStorePage(const std::optional<std::string>& url);

  int pendingScroll_ = -1;  // the mission to scroll to once the list is shown, or -1
  int shownCash_ = 0;       // the balance the display showed last
  bool cashShown_ = false;
  double noticeEndsAt_ = 0;  // unscaled time
};

}  // namespace game
