// Pop-up messages (made beside the spawner, animated, gone after 1.5 s) and map icons
// (a copy above each marked object, hidden with its mini-map marker by DestroyCan).
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "../LevelFixture.h"
#include "engine/media/Animation.h"
#include "game/hud/CreateMyIconOnMap.h"
#include "game/hud/MapManager.h"
#include "game/hud/MessageChild.h"
#include "game/hud/MessageManager.h"
#include "minimap/Marker.h"

namespace game::leveltest {
namespace {

// Checks objects that the HUD makes at run time: pop-ups found as children of the hud object, and
// icons reached through the component that made them. Positions are compared through Near(), which
// allows a difference below 1e-4 on each axis, because they come out of float transform
// arithmetic. Tests launch the level first, then act on the message or icon component, and let
// time pass where a lifetime or a lasting state is in question.
bool Near(glm::vec3 a, glm::vec3 b) { return glm::all(glm::epsilonEqual(a, b, 1e-4f)); }

class PopUpAndMapTest : public LevelFixture {
 protected:
  // Recognises pop-ups by their MessageChild component, so the hud's other children are left out.
  // The pointers are for use at once, since a pop-up goes away when its time is up.
  std::vector<engine::GameObject*> PopUpObjects() {
    std::vector<engine::GameObject*> found;
    engine::Transform& hud = Object("hud").transform();
    for (size_t i = 0; i < hud.childCount(); ++i) {
      engine::GameObject& child = hud.GetChild(i).gameObject();
      if (child.GetComponent<MessageChild>() != nullptr) found.push_back(&child);
    }
    return found;
  }
};

TEST_F(PopUpAndMapTest, TwoMessagesInOneFrameMakeTwoPopUpsInOnePlaceForOneAndAHalfSeconds) {
  Launch();
  MessageManager& messages = *MessageManager::instance;
  // No step runs between the two calls, so the second message must neither replace the first nor
  // wait for it.
  messages.Message("Head Shot!!!");
  messages.Message("Picked Up Rifle");
  std::vector<engine::GameObject*> popUps = PopUpObjects();
  ASSERT_EQ(popUps.size(), 2u);
  for (engine::GameObject* popUp : popUps) {
    EXPECT_TRUE(Near(popUp->transform().position(), messages.transform().position()));
    EXPECT_EQ(popUp->transform().parent(), messages.transform().parent());
    EXPECT_TRUE(popUp->GetComponent<engine::Animation>()->IsPlaying("Pop"));
  }
  EXPECT_EQ(PopUps(), (std::vector<std::string>{"Head Shot!!!", "Picked Up Rifle"}));
  // The two runs bracket the lifetime: at 1.45 s both pop-ups must still be there, at 1.55 s both
  // must be gone.
  RunFor(1.45);
  EXPECT_EQ(PopUps().size(), 2u);
  RunFor(0.1);
  EXPECT_TRUE(PopUps().empty());
}

TEST_F(PopUpAndMapTest, EveryMarkedObjectCarriesItsOwnIconThreeOfItsUnitsAboveIt) {
  Launch();
  Step();
  for (kit::Enemy* enemy : Enemies(1)) {
    auto& marked = *enemy->GetComponent<CreateMyIconOnMap>();
    ASSERT_NE(marked.icon(), nullptr);
    EXPECT_EQ(marked.icon()->name(), "MapIcon");
    EXPECT_EQ(marked.icon()->transform().parent(), &enemy->transform());
    // A local position, so the 3 is measured in the enemy's own units, whatever its scale.
    EXPECT_TRUE(Near(marked.icon()->transform().localPosition(), {0, 3, 0}));
    EXPECT_EQ(marked.CanvasToIns, MapManager::instance->MapCanvas);
  }
  // An object scaled in the scene carries its icon three scaled units up.
  engine::GameObject& tower = harness().CreateObject("Tower");
  tower.transform().SetPosition({5, 0, 5});
  tower.transform().SetLocalScale({2, 2, 2});
  auto& marked = *tower.AddComponent<CreateMyIconOnMap>();
  Step();
  // The scale of 2 turns the local offset of 3 into 6 world units: y = 0 + 3 * 2 = 6, while x and
  // z stay at the tower's 5.
  EXPECT_TRUE(Near(marked.icon()->transform().position(), {5, 6, 5}));
}

TEST_F(PopUpAndMapTest, DestroyCanHidesTheIconForGoodAndClearsTheMarkerOnce) {
  Launch();
  Step();
  kit::Enemy& enemy = *Enemies(1)[0];
  auto& marked = *enemy.GetComponent<CreateMyIconOnMap>();
  engine::GameObject* icon = marked.icon();
  marked.DestroyCan();
  // The second call must leave things as they are; a toggle would bring the icon back.
  marked.DestroyCan();
  EXPECT_FALSE(icon->activeSelf());
  // The icon is hidden but not destroyed: it is still the enemy's child, which is why the pointer
  // taken earlier can still be read.
  EXPECT_EQ(icon->transform().parent(), &enemy.transform());
  EXPECT_FALSE(enemy.GetComponent<minimap::Marker>()->visible());
  // Gives any per-frame work ten chances to show the icon again.
  Step(10);
  EXPECT_FALSE(icon->activeSelf());

  // Without a marker the icon still hides.
  engine::GameObject& crate = harness().CreateObject("Crate");
  auto& plain = *crate.AddComponent<CreateMyIconOnMap>();
  Step();
  plain.DestroyCan();
  EXPECT_FALSE(plain.icon()->activeSelf());
  EXPECT_TRUE(Faults().empty());
}

}  // namespace
}  // namespace game::leveltest
