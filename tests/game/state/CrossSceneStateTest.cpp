// One reset returns every value the game keeps across scene loads to its value at launch.
#include "game/state/CrossSceneState.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/testing/Harness.h"
#include "game/ads/AdsManagerKAVO.h"
#include "game/hud/AmmoManager.h"
#include "game/hud/HealthManager.h"
#include "game/hud/KillsScript.h"
#include "game/hud/MapManager.h"
#include "game/hud/MessageManager.h"
#include "game/menu/GunSelection.h"
#include "game/menu/MainMenuManager.h"
#include "game/mission/GameManager.h"
#include "game/mission/LevelTimer.h"
#include "game/objectives/FlagFiller.h"
#include "game/objectives/Timer.h"

namespace game {
namespace {

TEST(CrossSceneStateTest, ResetPutsTheChoicesTheAmmoAndEverySingletonBackAsAtLaunch) {
  engine::testing::Harness harness;
  // A component of each singleton's class, held by the singleton as if it had woken in a
  // loaded scene (the components' own steps do not matter here: they are never stepped).
  engine::GameObject& holder = harness.CreateObject("Singletons");
  holder.SetActive(false);
  MainMenuManager::Instance = holder.AddComponent<MainMenuManager>();
  GameManager::Instance = holder.AddComponent<GameManager>();
  HealthManager::Instance = holder.AddComponent<HealthManager>();
  KillsScript::instance = holder.AddComponent<KillsScript>();
  LevelTimer::instance = holder.AddComponent<LevelTimer>();
  Timer::instance = holder.AddComponent<Timer>();
  MessageManager::instance = holder.AddComponent<MessageManager>();
  MapManager::instance = holder.AddComponent<MapManager>();
  FlagFiller::instance = holder.AddComponent<FlagFiller>();
  AdsManagerKAVO::instance = holder.AddComponent<AdsManagerKAVO>();
  MainMenuManager::CurrentMission = 12;
  MainMenuManager::AwardMissionSpec = 900;
  MainMenuManager::IsNext = true;
  GunSelection::SelectedGun = 3;
  AmmoManager::AmmoLeft = 7;
  AmmoManager::TotalAmmo = 60;

  CrossSceneState::Reset();

  EXPECT_EQ(MainMenuManager::CurrentMission, 0);
  EXPECT_EQ(MainMenuManager::AwardMissionSpec, 0);
  EXPECT_FALSE(MainMenuManager::IsNext);
  EXPECT_EQ(GunSelection::SelectedGun, 0);
  EXPECT_EQ(AmmoManager::AmmoLeft, 0);
  EXPECT_EQ(AmmoManager::TotalAmmo, 0);
  // The holder is still alive, so only the reset can have emptied these.
  EXPECT_FALSE(MainMenuManager::Instance);
  EXPECT_FALSE(GameManager::Instance);
  EXPECT_FALSE(HealthManager::Instance);
  EXPECT_FALSE(KillsScript::instance);
  EXPECT_FALSE(LevelTimer::instance);
  EXPECT_FALSE(Timer::instance);
  EXPECT_FALSE(MessageManager::instance);
  EXPECT_FALSE(MapManager::instance);
  EXPECT_FALSE(FlagFiller::instance);
  EXPECT_FALSE(AdsManagerKAVO::instance);
}

}  // namespace
}  // namespace game
