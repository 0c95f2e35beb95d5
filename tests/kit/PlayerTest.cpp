// The player's damage, death (by damage and by "Die") and screen fade, and the hooks
// they call.
#include <gtest/gtest.h>

#include <vector>

#include "KitWorld.h"
#include "engine/core/Runtime.h"
#include "engine/media/AudioSource.h"
#include "engine/ui/Image.h"
#include "kit/Hooks.h"
#include "kit/Player.h"
#include "kit/PlayerInput.h"
#include "kit/ScreenFade.h"

namespace kit {
namespace {

// Spawns a player on a floor and records what the damage and death hooks report, so the tests can
// compare the player's own state with what a listener was told. The death hook also notes the
// number of fades and the input switch at the moment it is called, because the order of the death
// steps cannot be read from the state afterwards. Two frames are stepped before a test begins.
// Damage, Die and the "Die" message then drive the player, and the fade is followed in game time.
class PlayerTest : public ::testing::Test {
 protected:
  PlayerTest() {
    world.Floor();
    player = &world.SpawnPlayer({0, 0, 0});
    // The hook receives the hit points left, not the damage done: a hit of 30 on 100 pushes 70.
    Hooks::Get().playerDamaged = [this](Player&, float hitPoints) { pushed.push_back(hitPoints); };
    Hooks::Get().playerDeath = [this](Player& who) {
      ++deaths;
      fadesAtDeath = static_cast<int>(engine::Runtime::Current().FindObjectsOfType<ScreenFade>().size());
      inputOnAtDeath = who.input().inputEnabled;
    };
    world.harness.Step(2);
  }

  testing::KitWorld world;
  Player* player = nullptr;
  std::vector<float> pushed;
  int deaths = 0;
  // Starts at a value no count can have, and the flag below starts at the wrong answer, so a hook
  // that was not called cannot pass for a right one.
  int fadesAtDeath = -1;
  bool inputOnAtDeath = true;
};

TEST_F(PlayerTest, DamageLowersHitPointsAndPushesThemUnlessInvulnerable) {
  struct Case {
    const char* name;
    bool invulnerable;
    float amount;
    bool melee;
    float meleeScale;
    float expected;
    bool hooked;
  };
  // The shot has a melee scale of 2 and still takes just 30, so the scale is tied to the melee
  // flag; the blow takes 30 * 2 = 60 and leaves 40.
  for (const Case& test : {Case{"a shot", false, 30, false, 2, 70, true},
                           Case{"a melee blow, scaled", false, 30, true, 2, 40, true},
                           Case{"invulnerable", true, 30, false, 1, 100, false},
                           Case{"nothing taken", false, 0, false, 1, 100, false}}) {
    SCOPED_TRACE(test.name);
    player->hitPoints = 100;
    player->invulnerable = test.invulnerable;
    player->meleeDamageScale = test.meleeScale;
    pushed.clear();
    player->Damage(test.amount, nullptr, test.melee);
    EXPECT_FLOAT_EQ(player->hitPoints, test.expected);
    EXPECT_EQ(pushed, test.hooked ? std::vector<float>{test.expected} : std::vector<float>{});
    EXPECT_FALSE(player->dead());
  }
  EXPECT_EQ(deaths, 0);
}

TEST_F(PlayerTest, FallingBelowOneHitPointRunsTheDeathStepOnce) {
  player->hitPoints = 10;
  player->Damage(9, nullptr, false);
  EXPECT_FALSE(player->dead()) << "1 hit point is still alive";
  EXPECT_EQ(deaths, 0);

  // Leaves 0.5, still above zero: death comes below 1 hit point, not at 0.
  player->Damage(0.5f, nullptr, false);
  EXPECT_TRUE(player->dead());
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(fadesAtDeath, 1) << "the kit's own fade starts before the death hook";
  EXPECT_FALSE(inputOnAtDeath) << "movement input is stopped before the death hook";
  auto* audio = player->GetComponent<engine::AudioSource>();
  ASSERT_NE(audio, nullptr);
  ASSERT_FALSE(audio->activeOneShots().empty());
  // The death sound must be the newest one-shot, hence the last in the list.
  EXPECT_EQ(audio->activeOneShots().back().clip.name, "PlayerDeath");

  player->Damage(20, nullptr, false);
  EXPECT_EQ(deaths, 1) << "a corpse does not die again";
  EXPECT_EQ(pushed.back(), player->hitPoints) << "later hits are still pushed to the read-out";
}

TEST_F(PlayerTest, DieMessageKillsAtOnceWithoutDamage) {
  player->gameObject().SendMessage("Die");
  EXPECT_TRUE(player->dead());
  EXPECT_EQ(deaths, 1);
  EXPECT_LE(player->hitPoints, 0) << "the mission's dying guard sees a dead player";
  EXPECT_TRUE(pushed.empty()) << "no damage was taken";
  player->gameObject().SendMessage("Die");
  EXPECT_EQ(deaths, 1);
}

TEST_F(PlayerTest, DeadPlayerNoLongerMovesOrFires) {
  // Key and button are already held when the player dies, so the test covers input that is under
  // way and not just new presses.
  world.harness.input().Press(engine::KeyCode::W);
  world.harness.input().MouseDown(0);
  player->Die();
  world.harness.Step(30);
  PlayerInput& input = player->input();
  EXPECT_EQ(input.move, glm::vec2(0));
  EXPECT_FALSE(input.fireHold);
  EXPECT_NEAR(player->transform().position().z, 0, 1e-3f);
}

TEST_F(PlayerTest, ScreenFadeRisesOverItsLengthHoldsASecondAndIsRemoved) {
  ScreenFade& fade = player->Fade(engine::Color(0.2f, 0, 0, 1), 2);
  // The reference becomes false once the fade is destroyed. After that neither fade nor image may
  // be touched, so the last checks use this alone.
  engine::Ref<ScreenFade> alive(fade);
  auto* image = fade.image.get();
  ASSERT_NE(image, nullptr) << "the template's overlay image";
  EXPECT_FLOAT_EQ(image->color.a, 0);

  // Halfway through a fade of 2 seconds.
  world.harness.Run(1.0);
  EXPECT_NEAR(fade.opacity(), 0.5f, 0.02f);
  EXPECT_NEAR(image->color.a, 0.5f, 0.02f);
  EXPECT_FLOAT_EQ(image->color.r, 0.2f);

  engine::Time::SetTimeScale(0);
  world.harness.Step(120);
  EXPECT_NEAR(fade.opacity(), 0.5f, 0.02f) << "game time stands still, and so does the fade";
  engine::Time::SetTimeScale(1);

  world.harness.Run(1.0);
  EXPECT_NEAR(fade.opacity(), 1, 1e-4f);
  // The hold began as opacity reached 1, so this is 0.9 s into it, and the next 0.15 s carry it to
  // 1.05 s.
  world.harness.Run(0.9);
  EXPECT_TRUE(alive) << "held opaque for a second";
  world.harness.Run(0.15);
  EXPECT_FALSE(alive) << "then removed";
}

}  // namespace
}  // namespace kit
