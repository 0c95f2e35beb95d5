// The shipped menu scene as data: it loads clean with the asset check, every button and
// slider is bound to an operation that exists with the argument it is given, and the
// lists the menu indexes in parallel agree in length.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MenuFixture.h"
#include "engine/core/ComponentType.h"
#include "engine/core/EventBinding.h"
#include "engine/core/Runtime.h"
#include "engine/scene/AssetCheck.h"
#include "engine/scene/DirectoryAssetFolder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "game/ads/AdsManagerKAVO.h"
#include "game/menu/EnvironmentSelection.h"

namespace game::menutest {
namespace {

// What a bound call would fail on when pressed: "" when it resolves.
std::string Unresolved(const engine::BoundCall& call) {
  engine::GameObject* target = call.target.get();
  if (target == nullptr) return "no target";
  const engine::ComponentType* type = engine::ComponentRegistry::Global().Find(call.componentType);
  if (type == nullptr || target->GetComponent(*type) == nullptr) return target->name() + " has no " + call.componentType;
  engine::ArgKind kind = call.passEventValue ? engine::ArgKind::Float : engine::KindOf(call.argument);
  if (type->FindMethod(call.method, kind) == nullptr)
    return call.componentType + " has no " + call.method + " taking " + engine::ArgKindName(kind);
  return "";
}

class MenuSceneWiringTest : public MenuFixture {};

TEST_F(MenuSceneWiringTest, TheShippedAssetsPassTheAssetCheck) {
  engine::DirectoryAssetFolder folder(SP_SOURCE_DIR "/assets");
  std::vector<std::string> faults = engine::CheckAssets(harness().runtime(), folder);
  EXPECT_TRUE(faults.empty()) << faults.front();
}

TEST_F(MenuSceneWiringTest, EveryButtonAndSliderIsBoundToAnOperationThatTakesItsArgument) {
  Launch();
  for (engine::Button* button : harness().runtime().FindObjectsOfType<engine::Button>(true)) {
    bool dayIndicator = button->name().rfind("Day", 0) == 0;  // the daily slots only show a state
    // A map button's EnvironmentSelection listens to it from code once it wakes.
    bool mapChoice = button->gameObject().GetComponent<EnvironmentSelection>() != nullptr;
    EXPECT_TRUE(dayIndicator || mapChoice || !button->onClick.calls().empty()) << button->name() << " does nothing";
    for (const engine::BoundCall& call : button->onClick.calls()) {
      EXPECT_EQ(Unresolved(call), "") << "the button " << button->name() << " calls " << call.method;
    }
  }
  for (engine::Slider* slider : harness().runtime().FindObjectsOfType<engine::Slider>(true))
    for (const engine::BoundCall& call : slider->onValueChanged.calls())
      EXPECT_EQ(Unresolved(call), "") << "the slider " << slider->name() << " calls " << call.method;

  // Each mission button selects its own mission.
  MainMenuManager& m = menu();
  for (size_t i = 0; i < m.MissionButtons.size(); ++i) {
    const auto& bound = m.MissionButtons[i]->onClick.calls();
    ASSERT_EQ(bound.size(), 1u);
    EXPECT_EQ(bound[0].method, "MissionSelection");
    EXPECT_EQ(std::get<int>(bound[0].argument), static_cast<int>(i));
  }
  EXPECT_TRUE(Faults().empty()) << Faults().front();
}

TEST_F(MenuSceneWiringTest, ParallelListsAgreeAndTheAdManagerIsKeptAcrossLoads) {
  Launch();
  MainMenuManager& m = menu();
  EXPECT_FALSE(m.deleteAll);
  EXPECT_EQ(m.MenuPanels.size(), 6u);
  EXPECT_EQ(m.MissionButtons.size(), 29u);
  EXPECT_EQ(m.MissionSel.size(), 29u);
  EXPECT_EQ(m.MissionDetails.size(), 29u);
  EXPECT_EQ(m.MissionAward.size(), 29u);
  EXPECT_EQ(m.MissionGuns.size(), 6u);
  EXPECT_EQ(m.GunsDamage.size(), 6u);
  GunSelection& s = shop();
  for (size_t size : {s.Guns.size(), s.Selectors.size(), s.GunNames.size(), s.GunPrices.size(), s.Damage.size(),
                      s.Accuracy.size(), s.Range.size()})
    EXPECT_EQ(size, 6u);
  EXPECT_EQ(s.GunPrices[0], 0) << "gun 0 is always owned";
  for (size_t g = 1; g < s.GunPrices.size(); ++g) EXPECT_GT(s.GunPrices[g], s.GunPrices[g - 1]);
  EXPECT_EQ(reward().DailyButtons.size(), 4u);

  ASSERT_TRUE(AdsManagerKAVO::instance);
  engine::GameObject* ads = &AdsManagerKAVO::instance->gameObject();
  LoadScene("Level1");
  EXPECT_EQ(AdsManagerKAVO::instance.get(), ads->GetComponent<AdsManagerKAVO>());
  LoadScene("MainMenu");  // the menu's own manager steps aside for the kept one
  harness().Step();
  EXPECT_EQ(harness().runtime().FindObjectsOfType<AdsManagerKAVO>().size(), 1u);
}

}  // namespace
}  // namespace game::menutest
