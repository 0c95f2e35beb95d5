// The referee of a level scene. When it wakes it picks the level to play (TestLevel, or
// the mission chosen in the menu); before its first frame it places the player, switches
// on that level's enemies, sets the player's hit points, the enemy list, the kill target
// and the level clock. Every frame it compares the counts with the targets, starts the
// objective when the kill target is reached and wins once an objective reports a
// capture. Either outcome runs an end sequence (a fade to black, a pop-up, the clock
// stopped) and 2 s later a result panel, which pays the award and unlocks the next
// mission. A mission ends once: the first end sequence closes it.
//
// It also runs the level's panels: pause, hints, the auto-fire toggle and the buttons
// that leave the level.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
class Toggle;
}  // namespace engine

namespace kit {
class Player;
class PlayerInput;
}  // namespace kit

namespace game {

class LevelManager;

class GameManager : public engine::Component {
 public:
  // Panels by index in MenuPanels.
  static constexpr int kPlayPanel = 0;
  static constexpr int kPausePanel = 1;
  static constexpr int kCompletePanel = 2;
  static constexpr int kFailedPanel = 3;
  /// Seconds from the start of an end sequence to its result panel.
  static constexpr float kResultDelay = 2;
  /// Seconds from the start of the success sequence to its pop-up.
  static constexpr float kCompletePopupDelay = 0.5f;
  /// Seconds the end fades take to reach black.
  static constexpr float kFadeSeconds = 2;

  /// The controller of the loaded level scene; set when it wakes.
  static inline engine::Ref<GameManager> Instance;

  void Awake() override;
  void Start() override;
  void Update() override;

  // --- Objective steps ---------------------------------------------------------------------------
  /// The capture objective, or the end of a defend stage.
  void ActivateFlag();
  void PlantBomb();
  void DisposeBomb();
  void ActivateAdditionalObject();
  /// Opens the briefing panel with the level's LevelDetails (or, in the tutorial when
  /// ShowArgMessage is set, with Message).
  void ShowMessage(const std::string& Message);
  /// The pop-up "Mission Completed" (a timed call of the success sequence).
  void ShowMessagePop();

  // --- End sequences (each closes the mission; later ones do nothing) -----------------------------
  void GameOverDelayed();
  void GameCompleteDelayed();
  /// Told by an objective bomb as it explodes: the level's own dispose bomb going off
  /// fails a dispose mission that has not been won.
  void BombExploded(const engine::GameObject& bomb);

  // --- Panels and buttons ---------------------------------------------------------------------
  /// The mission-failed panel, with the coin balance; freezes game time.
  void GameOver();
  /// The mission-complete panel: pays the award and applies the unlock rule; freezes game time.
  void GameComplete();
  /// Asks for a rewarded video on behalf of the 500-coin bonus.
  void DoubleCoins();
  void Pause();
  void Resume();
  void Restart();
  void Next();
  void Home();
  void Hints();
  void Close();
  void AutoFireToggle();

  // --- State --------------------------------------------------------------------------------
  /// The level index being played (0-based).
  int currentLevel() const { return currentLevel_; }
  /// The set-up before the first frame has run.
  bool setUp() const { return setUp_; }
  /// The mission is still open to a win or a head-shot failure.
  bool callOnce() const { return CallOnce; }
  /// The objective step has run.
  bool flagActivated() const { return FlagActivated; }
  /// An end sequence has started.
  bool missionClosed() const { return missionClosed_; }

  // --- Fields ----------------------------------------------------------------------------------
  bool Test = true;
  int TestLevel = 1;
  bool AutoFire = false;
  engine::Ref<engine::Toggle> AutoFireButton;
  std::vector<engine::Ref<engine::GameObject>> NPCs;
  engine::Ref<kit::PlayerInput> InputComponent;  // fetched from the player at set-up
  engine::Ref<engine::GameObject> PlayerObject;
  int NPCToKill = 0;
  int NPCKilled = 0;
  int HeadShots = 0;
  /// Play HUD, pause, mission complete, mission failed.
  std::vector<engine::Ref<engine::GameObject>> MenuPanels;
  /// One enemy group per level index, each with its LevelManager.
  std::vector<engine::Ref<engine::GameObject>> LevelsEnemy;
  engine::Ref<engine::GameObject> FlagFiller;
  engine::Ref<engine::GameObject> MessagePanel;
  engine::Ref<engine::Text> MessageToDisplay;
  engine::Ref<engine::GameObject> HintsPanel;
  engine::Ref<engine::Text> HintsText;
  engine::Ref<engine::Text> CompCash;
  engine::Ref<engine::Text> PauseCash;
  engine::Ref<engine::Text> FailCash;
  bool FlagCaptured = false;
  /// The configuration of the level being played; taken when the controller wakes.
  engine::Ref<LevelManager> LevelManagerObj;
  bool ShowArgMessage = false;

 private:
  void BuildMission();
  void CollectEnemies(engine::GameObject& group);
  void ShowPanel(int index);
  void FadeToBlack();
  void PopUp(const std::string& text);
  void StopLevelTimer();
  /// The auto-fire key or pad button does what the on-screen toggle does.
  void FollowAutoFireControl();
  kit::Player* player() const;

  engine::Ref<kit::Player> player_;  // taken at set-up
  int currentLevel_ = 0;
  bool CallOnce = false;
  bool FlagActivated = false;
  bool setUp_ = false;
  bool missionClosed_ = false;
};

}  // namespace game
