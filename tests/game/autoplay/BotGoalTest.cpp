// The bot's choices on made-up views: what outranks what (a blast, empty guns, the live
// zone, the enemies, the defended flag), fighting before stepping into a zone, topping up
// its rounds, where it stops short of an enemy, whom it shoots, where on the body, when
// a shot is worth firing, and when to get out of sight.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/Mathf.h"
#include "engine/testing/Harness.h"
#include "game/autoplay/BotGoal.h"

namespace game {
namespace {

using engine::FlatDistance;

// Feeds hand-made views to the bot's decision functions and checks the choice each one returns.
// Armed gives a view with no reason to act, and EnemyAt adds an enemy whose distance is measured
// from the view's feet at that moment, so the feet have to be placed first. Each test then changes
// just the facts it is about. The last test gives the functions two views of the same situation,
// one with sight filled in and one that has to ask for it, and requires equal answers.
BotEnemy EnemyAt(glm::vec3 feet, bool inSight, const BotView& view) {
  BotEnemy enemy;
  enemy.feet = feet;
  enemy.body = feet + glm::vec3(0, 1.1f, 0);
  enemy.head = feet + glm::vec3(0, 1.6f, 0);
  enemy.distance = glm::length(feet - view.feet);
  enemy.bodyVisible = enemy.headVisible = inSight;
  return enemy;
}

// A full magazine, spare rounds and kills still due, with no enemies, zone or bombs: ChooseGoal
// answers Wait until a test adds something.
BotView Armed() {
  BotView view;
  view.playing = true;
  view.firearm = true;
  view.roundsInMagazine = 12;
  view.magazineSize = 12;
  view.spareRounds = 60;
  view.toKill = 3;
  return view;
}

TEST(BotGoalTest, EachSituationLeadsToItsGoal) {
  struct Case {
    const char* name;
    void (*arrange)(BotView&);
    BotGoalKind expected;
  };
  // Many cases come in pairs that differ in one fact and so mark where a rule ends. A crate 12
  // away is worth the walk and one 80 away is not; 10 rounds against a magazine of 12 count as
  // short and 30 do not.
  const Case cases[] = {
      {"nothing to do", [](BotView&) {}, BotGoalKind::Wait},
      {"an enemy out of sight is hunted",
       [](BotView& v) { v.enemies.push_back(EnemyAt({0, 0, 40}, false, v)); }, BotGoalKind::Hunt},
      {"a live zone with nobody around",
       [](BotView& v) {
         v.zone = BotZone{};
         v.zone->centre = {20, 0, 0};
       },
       BotGoalKind::Capture},
      {"a zone while an enemy is in sight nearby: fight first",
       [](BotView& v) {
         // Expects Wait and not Hunt because an enemy in sight 8 away can be fought from where the
         // bot stands. The one 20 away in a later case is hunted.
         v.zone = BotZone{};
         v.zone->centre = {20, 0, 0};
         v.enemies.push_back(EnemyAt({0, 0, 8}, true, v));
       },
       BotGoalKind::Wait},
      {"inside the zone an enemy in sight does not draw the bot out",
       [](BotView& v) {
         v.zone = BotZone{};
         // With the enemy as in the case before, being inside the zone is what turns Wait into
         // Capture.
         v.zone->playerInside = true;
         v.enemies.push_back(EnemyAt({0, 0, 8}, true, v));
       },
       BotGoalKind::Capture},
      {"a planted bomb near by outranks the zone",
       [](BotView& v) {
         v.zone = BotZone{};
         // The bomb is 2 away with a radius of 5, so the bot stands within its blast. The next
         // case has the same radius at 40.
         v.bombs.push_back({{2, 0, 0}, 5, 3});
       },
       BotGoalKind::Flee},
      {"a bomb far away is no reason to run",
       [](BotView& v) { v.bombs.push_back({{40, 0, 0}, 5, 3}); }, BotGoalKind::Wait},
      {"every gun empty: fetch ammunition",
       [](BotView& v) {
         v.roundsInMagazine = v.spareRounds = 0;
         v.ammoPickups = {{10, 0, 0}, {-5, 0, 0}};
         v.enemies.push_back(EnemyAt({0, 0, 40}, false, v));
       },
       BotGoalKind::FetchAmmo},
      {"short of rounds for the gun the crates feed, a crate near by and nobody in sight: top up",
       [](BotView& v) {
         v.fedRounds = 10;
         v.fedMagazineSize = 12;
         v.ammoPickups = {{12, 0, 0}};
         v.enemies.push_back(EnemyAt({0, 0, 40}, false, v));
       },
       BotGoalKind::FetchAmmo},
      {"short of rounds but an enemy in sight: fight first",
       [](BotView& v) {
         v.fedRounds = 10;
         v.fedMagazineSize = 12;
         v.ammoPickups = {{12, 0, 0}};
         v.enemies.push_back(EnemyAt({0, 0, 20}, true, v));
       },
       BotGoalKind::Hunt},
      {"short of rounds with the nearest crate far off: no detour",
       [](BotView& v) {
         v.fedRounds = 10;
         v.fedMagazineSize = 12;
         v.ammoPickups = {{80, 0, 0}};
       },
       BotGoalKind::Wait},
      {"rounds for more than a magazine: no detour",
       [](BotView& v) {
         v.fedRounds = 30;
         v.fedMagazineSize = 12;
         v.ammoPickups = {{12, 0, 0}};
       },
       BotGoalKind::Wait},
      {"an empty gun with another one loaded: no detour",
       [](BotView& v) {
         // The same empty gun as in the fetching case. The other loaded gun is what removes the
         // need for a crate.
         v.roundsInMagazine = v.spareRounds = 0;
         v.otherGunLoaded = true;
         v.ammoPickups = {{10, 0, 0}};
       },
       BotGoalKind::Wait},
      {"a defended flag is held once the kills are done",
       [](BotView& v) {
         v.defendPoint = glm::vec3(5, 0, 5);
         // Nothing left to kill, so the hidden enemy that would otherwise be hunted no longer
         // draws the bot away.
         v.killed = v.toKill = 0;
         v.enemies.push_back(EnemyAt({0, 0, 40}, false, v));
       },
       BotGoalKind::Defend},
      {"a defended flag with kills still due: hunt",
       [](BotView& v) {
         v.defendPoint = glm::vec3(5, 0, 5);
         v.enemies.push_back(EnemyAt({0, 0, 40}, false, v));
       },
       BotGoalKind::Hunt},
      {"a flag held until the clock runs out: stay, however many kills the target asks",
       [](BotView& v) {
         v.defendPoint = glm::vec3(5, 0, 5);
         v.defendOnly = true;
         // A target that cannot be met in practice, so holding the flag must not wait for the
         // kills to be done.
         v.toKill = 9999;
         v.enemies.push_back(EnemyAt({0, 0, 40}, false, v));
       },
       BotGoalKind::Defend},
  };
  for (const Case& c : cases) {
    BotView view = Armed();
    c.arrange(view);
    EXPECT_EQ(ChooseGoal(view).kind, c.expected) << c.name;
  }
}

TEST(BotGoalTest, FleeingEndsClearOfTheBlast) {
  BotView view = Armed();
  // About 1.4 from the bomb, well within its radius of 6, and off both axes, so the direction of
  // flight is tested too.
  view.feet = {1, 0, 1};
  view.bombs.push_back({{0, 0, 0}, 6, 4});
  // The bot may stop short by arriveWithin, so that is taken off the distance checked below: with
  // a tolerance of 1, the destination must lie more than 7 plus half the margin from the bomb.
  BotGoal goal = ChooseGoal(view);
  ASSERT_EQ(goal.kind, BotGoalKind::Flee);
  // Arriving anywhere within reach of the destination still leaves the radius behind.
  EXPECT_GT(FlatDistance(goal.destination, view.bombs[0].position) - goal.arriveWithin, 6 + kBlastMargin * 0.5f);
  // Away from the bomb, not through it.
  EXPECT_GT(glm::dot(goal.destination - view.feet, view.feet - view.bombs[0].position), 0);
}

TEST(BotGoalTest, HuntingStopsShortOfAnEnemyInSightOnly) {
  BotView view = Armed();
  view.enemies.push_back(EnemyAt({0, 0, 30}, true, view));
  BotGoal inSight = ChooseGoal(view);
  // The enemy stays where it is and only its visibility changes, so the differing stopping
  // distances come from sight alone.
  view.enemies[0].bodyVisible = view.enemies[0].headVisible = false;
  BotGoal hidden = ChooseGoal(view);
  EXPECT_GT(inSight.arriveWithin, 5);
  // A hidden enemy has to be approached almost to its position, as stopping at shooting distance
  // could leave the wall in between.
  EXPECT_LT(hidden.arriveWithin, 2);
  EXPECT_TRUE(hidden.run);
}

TEST(BotGoalTest, ATargetIsKeptWhileInSightAndTheNearestFightingOneIsPreferred) {
  BotView view = Armed();
  view.enemies.push_back(EnemyAt({0, 0, 12}, true, view));  // near, idle
  view.enemies.push_back(EnemyAt({0, 0, 18}, true, view));  // farther, shooting back
  view.enemies.push_back(EnemyAt({0, 0, 5}, false, view));  // nearest, behind a wall
  view.enemies[1].hunting = true;
  // Index 1, at 18, beats index 0, at 12, because it is hunting. The one at 5 is nearest but out
  // of sight and does not count.
  EXPECT_EQ(ChooseTarget(view, nullptr), 1);

  engine::testing::Harness harness;
  engine::GameObject& previous = harness.CreateObject("Previous");
  view.enemies[0].object = previous;
  // The previous target is recognised by its object and kept, even though the hunting enemy would
  // win a fresh choice.
  EXPECT_EQ(ChooseTarget(view, &previous), 0);
  view.enemies[0].bodyVisible = view.enemies[0].headVisible = false;
  // Once the previous target is out of sight, the choice starts afresh and falls on the hunting
  // enemy again.
  EXPECT_EQ(ChooseTarget(view, &previous), 1);

  for (BotEnemy& enemy : view.enemies) enemy.bodyVisible = enemy.headVisible = false;
  EXPECT_EQ(ChooseTarget(view, nullptr), -1);
}

TEST(BotGoalTest, HeadShotMissionsAimAtTheHeadUntilTheyHaveTheirHeadShots) {
  BotView view = Armed();
  view.enemies.push_back(EnemyAt({0, 0, 10}, true, view));
  // A reference into the vector: adding another enemy after this line could leave it dangling.
  const BotEnemy& enemy = view.enemies[0];
  EXPECT_EQ(AimPoint(view, enemy), enemy.body);
  view.headShotLevel = true;
  view.headShotsNeeded = 2;
  EXPECT_EQ(AimPoint(view, enemy), enemy.head);
  view.headShots = 2;
  EXPECT_EQ(AimPoint(view, enemy), enemy.body) << "enough head shots: any kill will do";
  view.headShotLevel = false;
  view.enemies[0].bodyVisible = false;  // only the head shows over cover
  EXPECT_EQ(AimPoint(view, enemy), enemy.head);
}

TEST(BotGoalTest, SightsUpAndNearEnoughItGoesForTheHead) {
  BotView view = Armed();
  view.zoomed = true;
  // Read as an angle in degrees, as HitChance does, this gives a cone radius of about 0.06 at 12
  // and 0.21 at 40, which is why the farther enemy is aimed at in the body.
  view.restingSpread = 0.3f;  // a pistol's, aimed
  view.enemies.push_back(EnemyAt({0, 0, 12}, true, view));
  view.enemies.push_back(EnemyAt({0, 0, 40}, true, view));
  EXPECT_EQ(AimPoint(view, view.enemies[0]), view.enemies[0].head);
  EXPECT_EQ(AimPoint(view, view.enemies[1]), view.enemies[1].body) << "too far for the spread to keep to the head";
  view.zoomed = false;
  EXPECT_EQ(AimPoint(view, view.enemies[0]), view.enemies[0].body) << "from the hip";
}

TEST(BotGoalTest, TheChanceOfAHitFallsWithTheSquareOfTheConeBeyondTheTarget) {
  EXPECT_FLOAT_EQ(HitChance(0, 50, kBodyRadius), 1);
  // One degree at a distance of 5 is a cone radius of about 0.09. Inside the body's radius the
  // chance is capped at 1.
  EXPECT_FLOAT_EQ(HitChance(1, 5, kBodyRadius), 1) << "the cone is narrower than the body";
  float cone = 20 * std::tan(glm::radians(2.0f));
  // The chance is the ratio of two circle areas, the target's to the cone's. At 2 degrees and 20
  // away the cone's radius is about 0.70; at twice the distance the radius doubles and the chance
  // falls to a quarter.
  EXPECT_NEAR(HitChance(2, 20, kBodyRadius), (kBodyRadius / cone) * (kBodyRadius / cone), 1e-5f);
  EXPECT_LT(HitChance(2, 40, kBodyRadius), HitChance(2, 20, kBodyRadius));
}

TEST(BotGoalTest, ItTapsAtRangeAndBurstsUpClose) {
  struct Case {
    const char* name;
    float spread, resting, distance;
    bool fires;
  };
  // A spread of 1.2 makes a cone radius of about 0.42 at 20 but 0.10 at 5, so only the far shot
  // waits. At rest, 0.4 gives 0.14 at 20, so waiting pays. In the last row the spread is already
  // near its resting value of 4.8, and holding fire would gain next to nothing.
  const Case cases[] = {
      {"settled sights", 0.4f, 0.4f, 20, true},
      {"bloomed at range: wait for the spread to close", 1.2f, 0.4f, 20, false},
      {"bloomed up close: the body still fills the cone", 1.2f, 0.4f, 5, true},
      {"a cone that will not close is as good as it gets", 5, 4.8f, 20, true},
  };
  for (const Case& c : cases) {
    BotView view = Armed();
    view.spread = c.spread;
    view.restingSpread = c.resting;
    EXPECT_EQ(WorthFiring(view, c.distance, kBodyRadius), c.fires) << c.name;
  }
}

TEST(BotGoalTest, ItTakesCoverWhenHurtUnderFireWhileReloadingBadlyHurtOrOutnumbered) {
  struct Case {
    const char* name;
    float sinceHurt, hitPoints;
    bool reloading;
    int shootingInSight;
    bool hides;
  };
  // The first row is the base: a recent hit, 80 of 100 hit points, one visible shooter. The next
  // three change one fact each and tip it into hiding, and the last shows that low hit points
  // alone do not suffice once the hit is long past.
  const Case cases[] = {
      {"hurt a little by one enemy: fight on", 0.2f, 80, false, 1, false},
      {"hurt while reloading", 0.2f, 80, true, 1, true},
      {"badly hurt", 0.2f, 40, false, 1, true},
      {"two shooting at once", 0.2f, 80, false, 2, true},
      {"badly hurt, but not hit for a while", 3, 40, false, 1, false},
  };
  for (const Case& c : cases) {
    BotView view = Armed();
    view.maximumHitPoints = 100;
    view.hitPoints = c.hitPoints;
    view.reloading = c.reloading;
    for (int i = 0; i < c.shootingInSight; ++i) view.enemies.push_back(EnemyAt({2.0f * i, 0, 15}, true, view));
    view.enemies.push_back(EnemyAt({0, 0, 25}, false, view));  // hunting, out of sight: no threat yet
    // Includes the enemy out of sight, so the first row stays false only if unseen enemies are
    // left out of the count.
    for (BotEnemy& enemy : view.enemies) enemy.hunting = true;
    EXPECT_EQ(UnderPressure(view, c.sinceHurt), c.hides) << c.name;
  }
}

TEST(BotGoalTest, WhileOnlyHeadShotsHelpAnEnemyWhoseHeadIsHiddenIsNotShotButApproached) {
  BotView view = Armed();
  view.headShotLevel = true;
  view.headShotsNeeded = 1;
  view.enemies.push_back(EnemyAt({0, 0, 20}, true, view));
  view.enemies[0].headVisible = false;
  // The visible body is no target here, since only a head shot helps the mission.
  EXPECT_EQ(ChooseTarget(view, nullptr), -1);
  BotGoal goal = ChooseGoal(view);
  EXPECT_EQ(goal.kind, BotGoalKind::Hunt);
  EXPECT_LT(goal.arriveWithin, 2) << "closing in, not standing off";
}

// Answers from the enemies' true sight, counting the rays it stands for.
class TableSight final : public BotSight {
 public:
  // Keeps a reference, so the view with the true sight must outlive this object.
  explicit TableSight(const BotView& truth) : truth_(truth) {}
  bool Sees(const BotEnemy& enemy, const glm::vec3& point) const override {
    ++looks;
    // Finds the enemy's index by its address, so the argument must be an element of the lazy
    // view's own vector. A copy would make the subtraction meaningless.
    const BotEnemy& known = truth_.enemies[static_cast<size_t>(&enemy - lazy->enemies.data())];
    // Exact comparison works because both views hold the same coordinates. A point other than the
    // head is answered as the body.
    return point == known.head ? known.headVisible : known.bodyVisible;
  }
  // Has to be set before the first call of Sees, which reads through it unchecked.
  const BotView* lazy = nullptr;
  mutable int looks = 0;

 private:
  const BotView& truth_;
};

TEST(BotGoalTest, SightLookedAtOnlyWhenAskedGivesTheSameChoicesWithFewRays) {
  engine::testing::Harness harness;
  std::vector<engine::GameObject*> objects;
  for (int i = 0; i < 24; ++i) objects.push_back(&harness.CreateObject("Enemy" + std::to_string(i)));
  // The fixed seed repeats the same situations on each run, so a failing round can be reproduced
  // by its number.
  std::mt19937 random(7);
  auto chance = [&](float p) { return std::uniform_real_distribution<float>(0, 1)(random) < p; };
  int looks = 0, parts = 0;
  for (int round = 0; round < 300; ++round) {
    BotView truth = Armed();
    truth.headShotLevel = chance(0.3f);
    truth.headShotsNeeded = 2;
    if (chance(0.4f)) {
      truth.zone = BotZone{};
      truth.zone->centre = {30, 0, 0};
      truth.zone->playerInside = chance(0.3f);
    }
    int count = std::uniform_int_distribution<int>(0, 24)(random);
    for (int i = 0; i < count; ++i) {
      float angle = std::uniform_real_distribution<float>(0, 6.283f)(random);
      float distance = std::uniform_real_distribution<float>(2, 60)(random);
      BotEnemy enemy = EnemyAt({std::sin(angle) * distance, 0, std::cos(angle) * distance}, false, truth);
      enemy.object = *objects[static_cast<size_t>(i)];
      // Head and body are drawn separately, so some enemies show only one of them and aiming has
      // to tell them apart.
      enemy.bodyVisible = chance(0.25f);
      enemy.headVisible = chance(0.25f);
      enemy.hunting = chance(0.3f);
      truth.enemies.push_back(enemy);
    }
    // The count is tested first, which keeps the modulo from dividing by zero in a round without
    // enemies.
    const engine::GameObject* previous = count > 0 && chance(0.5f) ? objects[static_cast<size_t>(random() % count)] : nullptr;

    // Copied once the true view is complete, so the two have the same enemies in the same order
    // and an index means the same in both.
    BotView lazy = truth;
    TableSight sight(truth);
    sight.lazy = &lazy;
    lazy.sight = &sight;
    for (BotEnemy& enemy : lazy.enemies) {
      enemy.bodyVisible = enemy.headVisible = false;
      // Marks both parts as not yet looked at. Without these bits, the cleared flags would simply
      // say that the enemy is hidden.
      enemy.unlooked = BotEnemy::kBodyUnlooked | BotEnemy::kHeadUnlooked;
    }
    SCOPED_TRACE("round " + std::to_string(round));
    BotGoal eager = ChooseGoal(truth), asked = ChooseGoal(lazy);
    EXPECT_EQ(asked.kind, eager.kind);
    EXPECT_EQ(asked.destination, eager.destination);
    EXPECT_EQ(asked.arriveWithin, eager.arriveWithin);
    int target = ChooseTarget(truth, previous);
    // Stops the test on a mismatch, because the index is used on both views right after.
    ASSERT_EQ(ChooseTarget(lazy, previous), target);
    if (target >= 0) {
      EXPECT_EQ(AimPoint(lazy, lazy.enemies[static_cast<size_t>(target)]),
                AimPoint(truth, truth.enemies[static_cast<size_t>(target)]));
    }
    looks += sight.looks;
    // Each enemy has two parts, the number of rays an eager view would need. Ten enemies make 20,
    // and the total of looks has to stay under half of such sums.
    parts += 2 * count;
  }
  EXPECT_LT(looks, parts / 2) << "most sights are never asked for";
}

}  // namespace
}  // namespace game
