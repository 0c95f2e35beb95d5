#include "game/menu/MainMenuManager.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Application.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/Cursor.h"
#include "engine/media/AudioSource.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/menu/CoinPopup.h"
#include "game/menu/ScrollRectExtensions.h"
#include "game/menu/StoreLinks.h"
#include "game/menu/TextCharacters.h"
#include "game/state/CrossSceneState.h"
#include "game/state/SavedKeys.h"
#include "game/state/SavedProgress.h"

namespace game {

using engine::Prefs;

namespace {

constexpr float kLoadingScreenSeconds = 1.0f;  // before the timed call "LevelToLoad"
constexpr float kLoadDelaySeconds = 2.0f;      // inside the routine, before the load starts
constexpr float kTypeIntervalSeconds = 0.1f;
// Past this the load is as good as done (it reaches 0.9 once the scene is built), so
// both indicators show full.
constexpr float kNearlyLoaded = 0.89f;
constexpr int kMissionLabelChild = 2;
constexpr double kNoticeSeconds = 3;

// Scenes of the build list by index.
constexpr int kTutorialScene = 3;
constexpr int kLevel1Scene = 1;
constexpr int kLevel2Scene = 2;
constexpr int kLastLevel1Mission = 8;  // 0-based: missions 2 to 9 play in Level1

engine::Text& LabelOf(engine::Button& button) {
  engine::Transform& transform = button.transform();
  if (transform.childCount() <= kMissionLabelChild) {
    throw std::out_of_range("mission button \"" + button.name() + "\" has no child at index 2 for its label");
  }
  engine::GameObject& child = transform.GetChild(kMissionLabelChild).gameObject();
  auto* label = child.GetComponent<engine::Text>();
  if (label == nullptr) {
    throw engine::MissingReference("mission button \"" + button.name() + "\": its child \"" + child.name() +
                                   "\" has no Text");
  }
  return *label;
}

}  // namespace

SP_CROSS_SCENE_STATE(MainMenuManager) {
  MainMenuManager::CurrentMission = 0;
  MainMenuManager::AwardMissionSpec = 0;
  MainMenuManager::IsNext = false;
  MainMenuManager::Instance = nullptr;
}

SP_REGISTER_COMPONENT(MainMenuManager) {
  type.Field("deleteAll", &MainMenuManager::deleteAll);
  type.Field("MenuPanels", &MainMenuManager::MenuPanels);
  type.Field("TotalCash", &MainMenuManager::TotalCash);
  type.Field("MissionTitle", &MainMenuManager::MissionTitle);
  type.Field("MissionDesc", &MainMenuManager::MissionDesc);
  type.Field("MissionCash", &MainMenuManager::MissionCash);
  type.Field("MissionGun", &MainMenuManager::MissionGun);
  type.Field("MissionDamage", &MainMenuManager::MissionDamage);
  type.Field("MissionButtons", &MainMenuManager::MissionButtons);
  type.Field("MissionGuns", &MainMenuManager::MissionGuns);
  type.Field("MissionSel", &MainMenuManager::MissionSel);
  type.Field("GunsDamage", &MainMenuManager::GunsDamage);
  type.Field("MissionDetails", &MainMenuManager::MissionDetails);
  type.Field("MissionAward", &MainMenuManager::MissionAward);
  type.Field("PlayBtn", &MainMenuManager::PlayBtn);
  type.Field("MessageBox", &MainMenuManager::MessageBox);
  type.Field("SoundSlider", &MainMenuManager::SoundSlider);
  type.Field("MusicSlider", &MainMenuManager::MusicSlider);
  type.Field("SoundAS", &MainMenuManager::SoundAS);
  type.Field("MusicAS", &MainMenuManager::MusicAS);
  type.Field("LoadingBar", &MainMenuManager::LoadingBar);
  type.Field("LoadingCircle", &MainMenuManager::LoadingCircle);
  type.Field("LoadingText", &MainMenuManager::LoadingText);
  type.Field("scrollRect", &MainMenuManager::scrollRect);
  type.Field("StoreHost", &MainMenuManager::StoreHost);
  type.Field("StoreAccount", &MainMenuManager::StoreAccount);
  type.Field("StorePackageId", &MainMenuManager::StorePackageId);
  type.Field("MissionLocks", &MainMenuManager::MissionLocks);
  type.Field("CoinChange", &MainMenuManager::CoinChange);
  type.Field("Notice", &MainMenuManager::Notice);
  type.Method("ToggleMenus", &MainMenuManager::ToggleMenus);
  type.Method("MenuButtonClick", &MainMenuManager::MenuButtonClick);
  type.Method("SoundSetting", &MainMenuManager::SoundSetting);
  type.Method("MusicSetting", &MainMenuManager::MusicSetting);
  type.Method("SelectEnvironment", &MainMenuManager::SelectEnvironment);
  type.Method("MissionSelection", &MainMenuManager::MissionSelection);
  type.Method("TempMissionSelectionforOnEnable", &MainMenuManager::TempMissionSelectionforOnEnable);
  type.Method("LevelToLoad", &MainMenuManager::LevelToLoad);
  type.Routine("LoadYourAsyncScene", &MainMenuManager::LoadYourAsyncScene);
  type.Routine("AutoType", &MainMenuManager::AutoType);
  type.SinglePerObject();
}

// --- Lifecycle -----------------------------------------------------------------------------------

void MainMenuManager::Awake() {
  // The saved state is reset and given its start values at wake, before any component
  // of the scene starts: the gun shop and the daily reward write their own start values
  // in their Start, and those must land in the emptied store, not be wiped by it.
  SavedProgress::ApplyMenuStart(deleteAll);
  Instance = this;
}

void MainMenuManager::Start() {
  if (engine::Cursor::lockState() == engine::CursorLockMode::Locked) {
    engine::Cursor::SetLockState(engine::CursorLockMode::None);
    engine::Cursor::SetVisible(true);
  }
  engine::Application::SetSleepTimeout(engine::Application::NeverSleep);

  LabelMissionButtons();

  SoundSlider->SetValue(Prefs::GetFloat(SavedKeys::Sound));
  SoundAS->SetVolume(SoundSlider->value());
  MusicSlider->SetValue(Prefs::GetFloat(SavedKeys::Music));
  MusicAS->SetVolume(MusicSlider->value());

  ShowOnlyPanel(IsNext ? kMissionPanel : kHomePanel);

  // The newest unlocked mission, held to the list: "MissionCompleted" reaches 29 while
  // a scene may list fewer missions.
  int newest = Prefs::GetInt(SavedKeys::MissionCompleted) - 1;
  int last = std::max(static_cast<int>(MissionButtons.size()) - 1, 0);
  newest = std::clamp(newest, 0, last);
  ScrollToMission(newest);
  MissionSelection(newest);
}

void MainMenuManager::Update() {
  if (pendingScroll_ >= 0 && scrollRect->gameObject().activeInHierarchy()) ScrollToMission(pendingScroll_);
  int cash = Prefs::GetInt(SavedKeys::TotalCash);
  TotalCash->text = engine::FormatDecimal(cash);
  // The balance's first showing is no change; every later one is (a claim, a purchase, a video).
  if (cashShown_ && cash != shownCash_) {
    if (CoinPopup* popup = CoinChange.get()) popup->Show(cash - shownCash_);
  }
  shownCash_ = cash;
  cashShown_ = true;
  if (engine::GameObject* notice = Notice.get();
      notice != nullptr && notice->activeSelf() && engine::Runtime::Current().time().unscaledTime >= noticeEndsAt_)
    notice->SetActive(false);
}

void MainMenuManager::ShowNotice(const std::string& text) {
  engine::GameObject* notice = Notice.get();
  auto* line = notice != nullptr ? notice->GetComponentInChildren<engine::Text>(true) : nullptr;
  if (line == nullptr) {
    engine::Log::Warning("menu notice: " + text);
    return;
  }
  line->text = text;
  notice->SetActive(true);
  noticeEndsAt_ = engine::Runtime::Current().time().unscaledTime + kNoticeSeconds;
}

// --- Panels --------------------------------------------------------------------------------------

engine::GameObject& MainMenuManager::Panel(int k) const {
  if (k < 0 || k >= static_cast<int>(MenuPanels.size())) {
    throw std::out_of_range("MenuPanels has no panel " + std::to_string(k) + " (it lists " +
                            std::to_string(MenuPanels.size()) + "; the menu needs " + std::to_string(kPanelCount) +
                            ")");
  }
  return *MenuPanels[static_cast<size_t>(k)];
}

void MainMenuManager::ShowOnlyPanel(int k) {
  for (size_t i = 0; i < MenuPanels.size(); ++i) MenuPanels[i]->SetActive(static_cast<int>(i) == k);
}

void MainMenuManager::ToggleMenus(engine::GameObject* Menu) {
  engine::GameObject& menu = *engine::Ref<engine::GameObject>(Menu);
  menu.SetActive(!menu.activeSelf());
}

void MainMenuManager::MenuButtonClick(std::string_view Pid) {
  if (Pid == "Start") {
    ShowOnlyPanel(kMissionPanel);
  } else if (Pid == "PlayGunSel") {
    ShowOnlyPanel(kGunPanel);
  } else if (Pid == "PlayMissionSel") {
    LoadingScreen();
  } else if (Pid == "BackClick") {
    // The loading panel is never tested: Back does nothing while a level loads.
    static constexpr int kBackFrom[][2] = {{kHomePanel, kQuitPanel},
                                           {kSecondaryPanel, kHomePanel},
                                           {kGunPanel, kMissionPanel},
                                           {kMissionPanel, kHomePanel},
                                           {kQuitPanel, kHomePanel}};
    for (const auto& [from, to] : kBackFrom) {
      if (Panel(from).activeSelf()) {
        Panel(from).SetActive(false);
        Panel(to).SetActive(true);
        return;
      }
    }
  } else if (Pid == "Yes") {
    engine::Application::Quit();
  } else if (Pid == "No") {
    Panel(kQuitPanel).SetActive(false);
    Panel(kHomePanel).SetActive(true);
  } else if (Pid == "MoreGames") {
    OpenStorePage(StoreLinks::DeveloperPage(StoreHost, StoreAccount));
  } else if (Pid == "RateUs") {
    OpenStorePage(StoreLinks::DetailsPage(StoreHost, StorePackageId));
  }
}

void MainMenuManager::OpenStorePage(const std::optional<std::string>& url) {
  // Without a browser (or with a store link the settings spoil) the player would see nothing at all.
  if (!url || !engine::Application::OpenURL(*url)) ShowNotice("Could not open the store page");
}

// --- Settings ------------------------------------------------------------------------------------

void MainMenuManager::SoundSetting() {
  float value = SoundSlider->value();
  Prefs::SetFloat(SavedKeys::Sound, value);
  SoundAS->SetVolume(value);
}

void MainMenuManager::MusicSetting() {
  float value = MusicSlider->value();
  Prefs::SetFloat(SavedKeys::Music, value);
  MusicAS->SetVolume(value);
}

void MainMenuManager::SelectEnvironment(int EnvNo) { SceneToLoad = EnvNo; }

void MainMenuManager::Message(const std::string& Content) {
  MessageBox->SetActive(true);
  auto* text = MessageBox->GetComponent<engine::Text>();
  if (text == nullptr) throw engine::MissingReference("the MessageBox \"" + MessageBox->name() + "\" has no Text");
  text->text = Content;
}

// --- Loading -------------------------------------------------------------------------------------

void MainMenuManager::LoadingScreen() {
  ShowOnlyPanel(kLoadingPanel);
  Invoke("LevelToLoad", kLoadingScreenSeconds);
}

void MainMenuManager::ShowLoadingProgress(float progress) {
  LoadingText->text = engine::Format00(progress * 100) + "%";
  LoadingBar->SetFillAmount(progress);
  LoadingCircle->SetFillAmount(progress);
  if (progress > kNearlyLoaded) {
    LoadingCircle->SetFillAmount(1);
    LoadingBar->SetFillAmount(1);
  }
}

void MainMenuManager::LevelToLoad() { StartRoutine("LoadYourAsyncScene"); }

engine::Routine MainMenuManager::LoadYourAsyncScene() {
  co_await engine::WaitForSeconds{kLoadDelaySeconds};
  engine::AsyncOperation load = engine::SceneManager::LoadSceneAsync(SceneToLoad);
  while (!load.isDone()) {
    ShowLoadingProgress(load.progress());
    co_await engine::NextFrame{};
  }
  if (load.failed()) {
    // The menu stays; without this the player would wait on the loading panel for ever.
    engine::Log::Error("the menu could not load scene " + std::to_string(SceneToLoad) + ": " + load.error());
    ShowOnlyPanel(kMissionPanel);
    Message("This mission could not be loaded.");
  }
}

// --- Missions ------------------------------------------------------------------------------------

int MainMenuManager::SceneIndexForMission(int missionIndex) {
  if (missionIndex == 0) return kTutorialScene;
  if (missionIndex > kLastLevel1Mission) return kLevel2Scene;
  return kLevel1Scene;
}

void MainMenuManager::LabelMissionButtons() {
  for (size_t i = 0; i < MissionButtons.size(); ++i) {
    int unlocked = Prefs::GetInt(SavedKeys::MissionCompleted);
    engine::Text& label = LabelOf(*MissionButtons[i]);
    bool open = static_cast<int>(i) < unlocked;
    label.text = open ? "LEVEL " + engine::Format00(static_cast<int>(i) + 1) : "LOCKED";
    if (i < MissionLocks.size()) MissionLocks[i]->SetActive(!open);
  }
}

void MainMenuManager::ScrollToMission(int missionIndex) {
  pendingScroll_ = -1;
  if (MissionButtons.empty()) return;
  engine::ScrollRect& list = *scrollRect;
  // A hidden list is not laid out, so its buttons have no positions to snap to yet: the
  // scroll waits for the first frame in which the list is shown.
  if (!list.gameObject().activeInHierarchy()) {
    pendingScroll_ = missionIndex;
    return;
  }
  engine::Button& button = *MissionButtons.at(static_cast<size_t>(missionIndex));
  engine::RectTransform& child = engine::RectTransform::Of(button.gameObject());
  glm::vec2 snap = ScrollRectExtensions::GetSnapToPositionToBringChildIntoView(list, child);
  engine::RectTransform& content = *list.content;
  content.transform().SetLocalPosition({snap.x, snap.y, 0});
  // Near either end of the list the snap would leave part of the view empty; the list
  // stops at its ends, as a drag would leave it.
  list.ClampContent();
}

void MainMenuManager::MissionSelection(int Pid) {
  MissionSelectedTemp = Pid;
  CurrentMission = Pid + 1;
  for (size_t i = 0; i < MissionSel.size(); ++i) MissionSel[i]->SetActive(static_cast<int>(i) == Pid);
  // Keys and a gamepad start from the selected mission on the list.
  for (size_t i = 0; i < MissionButtons.size(); ++i)
    if (engine::Button* button = MissionButtons[i].get()) button->focusFirst = static_cast<int>(i) == Pid;

  if (Prefs::GetInt(SavedKeys::MissionCompleted) >= CurrentMission) {
    PlayBtn->interactable = true;
    MessageBox->SetActive(false);
  } else {
    PlayBtn->interactable = false;
    Message("Complete Previous Levels first!!!");
  }

  MissionTitle->text = "MISSION " + engine::FormatDecimal(Pid + 1);
  MissionDesc->text = "";
  // .at: a Pid outside the lists abandons the rest, keeping the previous award and scene.
  FirstChar = TextCharacters::Split(MissionDetails.at(static_cast<size_t>(Pid)));
  int award = MissionAward.at(static_cast<size_t>(Pid));
  MissionCash->text = engine::FormatDecimal(award);
  AwardMissionSpec = award;
  StopRoutine("AutoType");
  StartRoutine("AutoType");
  SceneToLoad = SceneIndexForMission(Pid);
}

void MainMenuManager::TempMissionSelectionforOnEnable() { MissionSelection(MissionSelectedTemp); }

engine::Routine MainMenuManager::AutoType() {
  for (size_t i = 0; i < FirstChar.size(); ++i) {
    engine::Text& description = *MissionDesc;
    description.text = description.text + FirstChar[i];
    co_await engine::WaitForSeconds{kTypeIntervalSeconds};
  }
}

}  // namespace game
