/*
 * Carries one mission from scene load to its result. Awake picks the enemy group, Start places the
 * player and has BuildMission set the kill target and the clock, and Update compares the kills,
 * headshots and FlagCaptured with what the level asks for. Reaching the kill target starts the
 * objective, and the mission is complete once that is captured too. CallOnce, FlagActivated and
 * missionClosed_ are latches that keep a stage from starting twice. The end sequences open their
 * panel by a delayed call, and that call is what stops game time.
 */
#include "game/mission/GameManager.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Format.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/ads/AdsManagerKAVO.h"
#include "game/hud/KillsScript.h"
#include "game/hud/MessageManager.h"
#include "game/menu/MainMenuManager.h"
#include "game/mission/Difficulty.h"
#include "game/mission/LevelManager.h"
#include "game/mission/LevelTimer.h"
#include "game/state/CrossSceneState.h"
#include "game/state/SavedKeys.h"
#include "game/state/SavedProgress.h"
#include "kit/EnemyAI.h"
#include "kit/Player.h"
#include "kit/PlayerInput.h"
#include "kit/ScreenFade.h"

namespace game {

SP_CROSS_SCENE_STATE(GameManager) { GameManager::Instance = nullptr; }

SP_REGISTER_COMPONENT(GameManager) {
  type.Field("Test", &GameManager::Test);
  type.Field("TestLevel", &GameManager::TestLevel);
  type.Field("AutoFire", &GameManager::AutoFire);
  type.Field("AutoFireButton", &GameManager::AutoFireButton);
  type.Field("NPCs", &GameManager::NPCs);
  type.Field("PlayerObject", &GameManager::PlayerObject);
  type.Field("NPCToKill", &GameManager::NPCToKill);
  type.Field("NPCKilled", &GameManager::NPCKilled);
  type.Field("HeadShots", &GameManager::HeadShots);
  type.Field("MenuPanels", &GameManager::MenuPanels);
  type.Field("LevelsEnemy", &GameManager::LevelsEnemy);
  type.Field("FlagFiller", &GameManager::FlagFiller);
  type.Field("MessagePanel", &GameManager::MessagePanel);
  type.Field("MessageToDisplay", &GameManager::MessageToDisplay);
  type.Field("HintsPanel", &GameManager::HintsPanel);
  type.Field("HintsText", &GameManager::HintsText);
  type.Field("CompCash", &GameManager::CompCash);
  type.Field("PauseCash", &GameManager::PauseCash);
  type.Field("FailCash", &GameManager::FailCash);
  type.Field("FlagCaptured", &GameManager::FlagCaptured);
  type.Field("ShowArgMessage", &GameManager::ShowArgMessage);
  type.Method("ActivateFlag", &GameManager::ActivateFlag);
  type.Method("PlantBomb", &GameManager::PlantBomb);
  type.Method("DisposeBomb", &GameManager::DisposeBomb);
  type.Method("ActivateAdditionalObject", &GameManager::ActivateAdditionalObject);
  type.Method("ShowMessage", &GameManager::ShowMessage);
  // ShowMessagePop, GameOver and GameComplete are also named as strings in the Invoke calls of the
  // end sequences, so a rename has to change both places.
  type.Method("ShowMessagePop", &GameManager::ShowMessagePop);
  type.Method("GameOverDelayed", &GameManager::GameOverDelayed);
  type.Method("GameCompleteDelayed", &GameManager::GameCompleteDelayed);
  type.Method("GameOver", &GameManager::GameOver);
  type.Method("GameComplete", &GameManager::GameComplete);
  type.Method("DoubleCoins", &GameManager::DoubleCoins);
  type.Method("Pause", &GameManager::Pause);
  type.Method("Resume", &GameManager::Resume);
  type.Method("Restart", &GameManager::Restart);
  type.Method("Next", &GameManager::Next);
  type.Method("Home", &GameManager::Home);
  type.Method("Hints", &GameManager::Hints);
  type.Method("Close", &GameManager::Close);
  type.Method("AutoFireToggle", &GameManager::AutoFireToggle);
  type.SinglePerObject();
}

namespace {

// A scene reference the controller cannot do without; the message names the field.
template <class T>
T& Need(const engine::Ref<T>& reference, const char* field) {
  if (T* target = reference.get()) return *target;
  throw engine::MissingReference(std::string("GameManager.") + field + " is not set, or its object is gone");
}

// An unset text is skipped, so a panel without a balance label still opens.
void WriteBalance(const engine::Ref<engine::Text>& text, int balance) {
  if (engine::Text* label = text.get()) label->text = engine::FormatDecimal(balance);
}

void ShowInterstitial() {
  // A level started without the menu has no ad manager: the panels open all the same.
  if (auto* ads = AdsManagerKAVO::instance.get()) ads->ShowInterstitial();
}

}  // namespace

// --- Wake and set-up ---------------------------------------------------------------------------

void GameManager::Awake() {
  Instance = this;
  // CurrentMission counts from 1 and LevelsEnemy from 0, so mission 5 uses entry 4. Test takes its
  // index straight from TestLevel, without the subtraction.
  currentLevel_ = Test ? TestLevel : MainMenuManager::CurrentMission - 1;
  if (currentLevel_ < 0 || currentLevel_ >= static_cast<int>(LevelsEnemy.size())) {
    throw std::out_of_range("level index " + std::to_string(currentLevel_) + " has no enemy group: LevelsEnemy holds " +
                            std::to_string(LevelsEnemy.size()));
  }
  engine::GameObject& group = Need(LevelsEnemy[currentLevel_], "LevelsEnemy entry");
  LevelManagerObj = group.GetComponent<LevelManager>();
  if (!LevelManagerObj)
    throw engine::MissingReference("the enemy group \"" + group.name() + "\" of level index " +
                                   std::to_string(currentLevel_) + " has no LevelManager");
}

void GameManager::Start() {
  LevelManager& level = Need(LevelManagerObj, "LevelManagerObj");
  if (engine::GameObject* hints = HintsPanel.get()) hints->SetActive(false);

  engine::Transform& start = Need(level.PlayerInitialPosition, "PlayerInitialPosition of the level");
  engine::Transform& body = Need(PlayerObject, "PlayerObject").transform();
  body.SetPosition(start.position());
  body.SetRotation(start.rotation());

  FlagActivated = false;
  CallOnce = true;
  InputComponent = PlayerObject->GetComponent<kit::PlayerInput>();
  NPCKilled = 0;
  BuildMission();
  // Without notifying: the toggle's own handler would flip AutoFire back.
  if (engine::Toggle* toggle = AutoFireButton.get()) toggle->SetIsOnWithoutNotify(AutoFire);
  // Set only after everything above has succeeded. If a missing reference throws, Update stays
  // idle and DesktopControls leaves the pointer free, so neither works on a half-built mission.
  setUp_ = true;

  // Told only now because BuildMission may have just replaced NPCToKill, and NPCKilled was reset
  // before it.
  if (KillsScript* counter = KillsScript::instance.get())
    gameObject().runtime().Guard(*counter, "NPCKillsUpdate", [counter] { counter->NPCKillsUpdate(); });
}

kit::Player* GameManager::player() const { return player_.get(); }

// Leaves one enemy group active, gathers its enemies, then chooses the clock and the kill target
// from the level's flags. The order of the branches matters: a level with both DefendFlag and
// ActivateAnotherObjectAfterFirstFlag has to meet the combined case first, or the plain defend
// case would take it and leave FirstKills unused.
void GameManager::BuildMission() {
  LevelManager& level = *LevelManagerObj;
  player_ = PlayerObject->GetComponent<kit::Player>();
  kit::Player& hero = Need(player_, "PlayerObject's kit Player");

  for (size_t i = 0; i < LevelsEnemy.size(); ++i) {
    engine::GameObject* group = LevelsEnemy[i].get();
    if (group == nullptr) continue;
    if (static_cast<int>(i) == currentLevel_) {
      group->SetActive(true);
      // The player's health grows with the level: index 0 starts with 100 hit points and index 5
      // with 150.
      hero.hitPoints = hero.maximumHitPoints = 100.0f + 10.0f * static_cast<float>(i);
      Difficulty::Level difficulty = Difficulty::Current();
      // Apply multiplies the enemy's current values, so it belongs here, where it runs once for
      // each enemy in a level load.
      for (kit::EnemyAI* enemy : group->GetComponentsInChildren<kit::EnemyAI>(true)) Difficulty::Apply(difficulty, *enemy);
    } else {
      group->SetActive(false);
    }
  }
  // Has to come before the branches below, two of which take the size of NPCs as the kill target.
  CollectEnemies(*LevelsEnemy[currentLevel_]);

  LevelTimer& clock = Need(LevelTimer::instance, "level clock (LevelTimer)");
  if (level.DefendFlag && level.ActivateAnotherObjectAfterFirstFlag) {
    // Defend first, then move on: the clock counts down from TimeToDefend while FirstKills, not
    // the whole enemy list, is the target that opens the second objective.
    clock.incrementTime = false;
    Need(level.FlagToDefend, "FlagToDefend of the level").SetActive(true);
    clock.LevelTime = level.TimeToDefend;
    NPCToKill = level.FirstKills;
    clock.CompleteOnTimeOver = level.CompleteOnTimeOver;
  } else if (level.DefendFlag) {
    // This branch leaves NPCToKill at the value set in the scene. Reaching it makes ActivateFlag
    // do nothing, since the clock decides this kind of level.
    Need(level.FlagToDefend, "FlagToDefend of the level").SetActive(true);
    clock.incrementTime = false;
    clock.LevelTime = level.TimeToDefend;
    clock.CompleteOnTimeOver = level.CompleteOnTimeOver;
  } else if (level.ActivateAnotherObjectAfterFirstFlag) {
    clock.incrementTime = true;
    NPCToKill = level.FirstKills;
  } else if (level.TimeLevel) {
    // A timed level counts down from TotalTime and still asks for the whole enemy list.
    // CompleteOnTimeOver is cleared so that a value set in the scene does not count.
    clock.incrementTime = false;
    clock.LevelTime = level.TotalTime;
    clock.CompleteOnTimeOver = false;
    NPCToKill = static_cast<int>(NPCs.size());
  } else {
    clock.incrementTime = true;
    clock.LevelTime = 0;
    NPCToKill = static_cast<int>(NPCs.size());
  }
}

// Merges the enemies listed in the scene with the group's direct children, listed ones first. NPCs
// of A, A, a destroyed object and B, with children B and C, become A, B, C, which makes a target
// of 3 where the list's size is used. A direct child is added whether or not it has an EnemyAI, so
// anything else placed directly under the group raises that target.
void GameManager::CollectEnemies(engine::GameObject& group) {
  // Duplicates go (the first stays), then entries whose object is gone.
  std::vector<engine::Ref<engine::GameObject>> listed;
  for (const auto& entry : NPCs) {
    engine::GameObject* enemy = entry.get();
    if (enemy == nullptr) continue;
    if (std::none_of(listed.begin(), listed.end(), [enemy](const auto& kept) { return kept.get() == enemy; }))
      listed.push_back(entry);
  }
  // Each enemy counts once: a child the scene also lists is not added again, or the kill
  // target would exceed what the level's deaths can reach.
  engine::Transform& parent = group.transform();
  for (size_t i = 0; i < parent.childCount(); ++i) {
    engine::GameObject* child = &parent.GetChild(i).gameObject();
    if (std::none_of(listed.begin(), listed.end(), [child](const auto& kept) { return kept.get() == child; }))
      listed.push_back(child);
  }
  NPCs = std::move(listed);
}

// --- The evaluation ----------------------------------------------------------------------------

void GameManager::Update() {
  // LevelManagerObj is dereferenced below without a check, which relies on Start having finished.
  if (!setUp_) return;
  FollowAutoFireControl();
  const LevelManager& level = *LevelManagerObj;
  // With a target of 0 this holds from the first frame, and the objective starts at once.
  bool targetReached = NPCKilled >= NPCToKill;

  // The objective is marked started before its step runs, so a step that meets a scene
  // fault is reported once rather than every frame.
  if (level.HeadShotLevel) {
    // A headshot level looks at the headshots when the kill target is reached. With a target of 10
    // and 4 headshots asked for, 10 kills with 4 headshots bring up the flag, while 10 kills with
    // 3 fail the mission.
    if (targetReached && !FlagCaptured && !FlagActivated && HeadShots >= level.NumberOfHeadshots) {
      FlagActivated = true;
      ActivateFlag();
    }
    if (targetReached && HeadShots < level.NumberOfHeadshots && CallOnce) {
      CallOnce = false;
      GameOverDelayed();
    }
  } else if (targetReached && !FlagCaptured && !FlagActivated) {
    // The latch keeps the step from running again in each later frame, because targetReached stays
    // true. When a level sets both bomb flags, disposing takes precedence over planting.
    FlagActivated = true;
    if (level.DisposeBomb) DisposeBomb();
    else if (level.PlantBomb) PlantBomb();
    else ActivateFlag();
  }

  // Both halves are needed: a capture made before the kill target is reached does not end the
  // mission until the kills catch up.
  if (targetReached && CallOnce && FlagCaptured) {
    CallOnce = false;
    FadeToBlack();
    StopLevelTimer();
    GameCompleteDelayed();
  }

  // The kit's own death test: a player at 1 hit point is alive and can still win.
  if (kit::Player* hero = player(); hero != nullptr && hero->hitPoints < 1 && CallOnce) CallOnce = false;
}

// --- Objective steps ---------------------------------------------------------------------------

void GameManager::ActivateFlag() {
  const LevelManager& level = *LevelManagerObj;
  if (level.DefendFlag && level.ActivateAnotherObjectAfterFirstFlag) {
    // The defended flag is hidden before the level's additional objects are switched on, so the
    // player is left with the next objective only.
    PopUp("Flag Defended!");
    Need(level.FlagToDefend, "FlagToDefend of the level").SetActive(false);
    ShowMessage("Go to the next flag shown in the map and kill all the enemies and capture the flag");
    ActivateAdditionalObject();
  } else if (level.DefendFlag) {
    // A pure defend mission ends by its clock.
  } else {
    ShowMessage("Go and Capture the flag");
    Need(level.Flag, "Flag of the level").SetActive(true);
  }
}

void GameManager::DisposeBomb() {
  ShowMessage("Dispose the bomb shown on Map!");
  Need(LevelManagerObj->Bomb, "Bomb of the level").SetActive(true);
}

void GameManager::PlantBomb() {
  ShowMessage("Plant the bomb on the location shown in map!");
  Need(LevelManagerObj->BombToPlant, "BombToPlant of the level").SetActive(true);
}

void GameManager::ActivateAdditionalObject() { LevelManagerObj->ActivateAdditionalObjects(); }

// Message appears only on a tutorial level while ShowArgMessage is set, and showing it clears that
// flag. In every other case the panel shows the level's own LevelDetails, whatever text the caller
// passed.
void GameManager::ShowMessage(const std::string& Message) {
  Need(MessagePanel, "MessagePanel").SetActive(true);
  const LevelManager& level = *LevelManagerObj;
  engine::Text& text = Need(MessageToDisplay, "MessageToDisplay");
  if (level.TutorialLevel && ShowArgMessage) {
    text.text = Message;
    ShowArgMessage = false;
  } else {
    text.text = level.LevelDetails;
  }
}

void GameManager::ShowMessagePop() { PopUp("Mission Completed"); }

// --- End sequences -----------------------------------------------------------------------------

void GameManager::GameOverDelayed() {
  // The latch is shared with GameCompleteDelayed, so the first result wins: a failure that arrives
  // while the complete panel is still pending changes nothing.
  if (missionClosed_) return;
  missionClosed_ = true;
  // Update tests CallOnce rather than missionClosed_, so it is cleared here too. Otherwise a
  // capture made during the delay would still enter the completion branch.
  CallOnce = false;
  FadeToBlack();
  PopUp("Mission Failed");
  StopLevelTimer();
  Invoke("GameOver", kResultDelay);
}

void GameManager::GameCompleteDelayed() {
  if (missionClosed_) return;
  missionClosed_ = true;
  CallOnce = false;
  FadeToBlack();
  // The message waits for its own delay here, whereas a failure shows its message at once.
  Invoke("ShowMessagePop", kCompletePopupDelay);
  StopLevelTimer();
  Invoke("GameComplete", kResultDelay);
}

void GameManager::BombExploded(const engine::GameObject& bomb) {
  const LevelManager* level = LevelManagerObj.get();
  // Levels with no bomb to dispose of ignore the blast, and so does one whose objective is already
  // captured.
  if (level == nullptr || !level->DisposeBomb || FlagCaptured) return;
  const engine::GameObject* disposable = level->Bomb.get();
  if (disposable == nullptr) return;
  // Once the bomb is gone nothing can be disposed of: without this the level would wait
  // for ever unless the blast happened to reach the player. The bomb may be the level's
  // Bomb object itself or a part of it (a zone holding its bomb).
  if (bomb.transform().IsChildOf(disposable->transform())) GameOverDelayed();
}

void GameManager::FadeToBlack() {
  // Guarded: a broken fade template must not stop the sequence reaching its panel.
  gameObject().runtime().Guard(*this, "FadeToBlack", [this] {
    // The player's own Fade is used when there is one; without a player component the fade is
    // shown directly, with no prefab.
    if (kit::Player* hero = player()) hero->Fade(engine::Color::Black(), kFadeSeconds);
    else kit::ScreenFade::Show(engine::PrefabRef(), engine::Color::Black(), kFadeSeconds);
  });
}

// Without a message manager the text is dropped and the caller goes on, so the end sequences do
// not depend on it.
void GameManager::PopUp(const std::string& text) {
  if (MessageManager* messages = MessageManager::instance.get())
    gameObject().runtime().Guard(*messages, "Message", [messages, &text] { messages->Message(text); });
}

void GameManager::StopLevelTimer() {
  if (LevelTimer* clock = LevelTimer::instance.get()) clock->StopTimer = true;
}

// --- Panels and buttons --------------------------------------------------------------------------

void GameManager::ShowPanel(int index) {
  // Shows one panel and hides the others in the same pass. Empty entries are skipped, and an index
  // that matches no entry hides them all. HintsPanel is a separate field and is not affected
  // unless the scene lists it here as well.
  for (size_t i = 0; i < MenuPanels.size(); ++i)
    if (engine::GameObject* panel = MenuPanels[i].get()) panel->SetActive(static_cast<int>(i) == index);
}

void GameManager::GameOver() {
  ShowInterstitial();
  // Stopped time is also what makes DesktopControls let go of the mouse, so the panel's buttons
  // can be clicked.
  engine::Time::SetTimeScale(0);
  WriteBalance(FailCash, engine::Prefs::GetInt(SavedKeys::TotalCash));
  ShowPanel(kFailedPanel);
}

void GameManager::GameComplete() {
  ShowInterstitial();
  engine::Time::SetTimeScale(0);
  {
    // The award and the unlock are saved together, so a crash never pays one without the other.
    engine::Prefs::Batch result;
    // The label takes the balance returned by the award, so the panel shows a total that already
    // includes it.
    int balance = SavedProgress::AddCash(MainMenuManager::AwardMissionSpec);
    WriteBalance(CompCash, balance);
    // Passes the index that counts from 0, not the menu's mission number: finishing mission 5
    // passes 4.
    SavedProgress::ApplyUnlockRule(currentLevel_);
  }
  ShowPanel(kCompletePanel);
}

// Adds no coins itself: it saves a mark and then asks for the reward video. The mark is written
// first, so it is already in place when the video is requested.
void GameManager::DoubleCoins() {
  engine::Prefs::SetInt(SavedKeys::DoubleCoins, 1);
  if (auto* ads = AdsManagerKAVO::instance.get()) ads->ShowRewardVideo();
}

void GameManager::Pause() {
  ShowInterstitial();
  engine::Time::SetTimeScale(0);
  WriteBalance(PauseCash, engine::Prefs::GetInt(SavedKeys::TotalCash));
  ShowPanel(kPausePanel);
}

void GameManager::Resume() {
  // Undoes the stop made by Pause. Time runs again and the play panel shows, the two things
  // DesktopControls checks before it treats the level as in play.
  engine::Time::SetTimeScale(1);
  ShowPanel(kPlayPanel);
}

void GameManager::Restart() {
  // Pause and the result panels leave the time scale at 0, so it is put back before loading; Next
  // and Home do the same.
  engine::Time::SetTimeScale(1);
  engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().name());
}

void GameManager::Next() {
  engine::Time::SetTimeScale(1);
  // This flag is the only difference from Home, which loads the same scene without setting it.
  MainMenuManager::IsNext = true;
  engine::SceneManager::LoadScene("MainMenu");
}

void GameManager::Home() {
  engine::Time::SetTimeScale(1);
  engine::SceneManager::LoadScene("MainMenu");
}

void GameManager::Hints() {
  // The text is filled in before the panel shows. Time keeps running, so the fight goes on behind
  // the hints.
  Need(HintsText, "HintsText").text = LevelManagerObj->LevelHints;
  Need(HintsPanel, "HintsPanel").SetActive(true);
}

void GameManager::Close() { Need(HintsPanel, "HintsPanel").SetActive(false); }

// Flips the value instead of taking one from the toggle, so code that sets the toggle has to do it
// without notifying or the change would be undone.
void GameManager::AutoFireToggle() { AutoFire = !AutoFire; }

void GameManager::FollowAutoFireControl() {
  kit::PlayerInput* input = InputComponent.get();
  if (input == nullptr || engine::Time::timeScale() <= 0) return;
  // Sampled before the switch is read, so a press made in this frame is seen. Nothing is sampled
  // here while time stands still, so the switch does not act behind a pause or result panel.
  input->Sample();
  if (!input->autoFireSwitch) return;
  AutoFireToggle();
  // The toggle shows the switch; its own handler would flip it back.
  if (engine::Toggle* toggle = AutoFireButton.get()) toggle->SetIsOnWithoutNotify(AutoFire);
}

}  // namespace game
