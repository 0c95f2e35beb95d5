// The glowing drifter: the colour it picks and everything it paints, its legs frame by
// frame against the documented order of draws, the height floor, legs shorter than a
// frame, and a stopped game clock.
#include "game/effects/RandomValues.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "EffectsTestSupport.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/media/Light.h"
#include "engine/media/MeshRenderer.h"
#include "engine/media/ParticleSystem.h"
#include "engine/media/ParticleSystemRenderer.h"
#include "engine/testing/Harness.h"

namespace game {
namespace {

using effectstest::Near;
using engine::Color;
using engine::testing::Harness;

// Plain pointers into the harness's scene: nothing here deletes them, so an Orb is of use only
// while its Harness lives. renderer2 is null when MakeOrb is told to leave it out.
struct Orb {
  RandomValues* values;
  engine::Light* light;
  engine::MeshRenderer* mesh;
  engine::ParticleSystem* particle1;
  engine::ParticleSystemRenderer* renderer1;
  engine::ParticleSystem* particle2;
  engine::ParticleSystemRenderer* renderer2;
};

// An orb with its light, its own material and two particle effects on children.
Orb MakeOrb(Harness& harness, glm::vec3 position, bool secondRenderer = true) {
  Orb orb{};
  engine::GameObject& object = harness.CreateObject("Orb");
  object.transform().SetPosition(position);
  orb.light = object.AddComponent<engine::Light>();
  orb.mesh = object.AddComponent<engine::MeshRenderer>();
  engine::GameObject& sparks = harness.CreateObject("Sparks", &object.transform());
  orb.particle1 = sparks.AddComponent<engine::ParticleSystem>();
  orb.renderer1 = sparks.AddComponent<engine::ParticleSystemRenderer>();
  engine::GameObject& glow = harness.CreateObject("Glow", &object.transform());
  orb.particle2 = glow.AddComponent<engine::ParticleSystem>();
  // Null here is what the missing-renderer test asks for; the particle system itself is still
  // made.
  orb.renderer2 = secondRenderer ? glow.AddComponent<engine::ParticleSystemRenderer>() : nullptr;
  // The fields are filled before a test steps the harness, so the component's first frame finds
  // them set. The mesh renderer is not handed over, yet the paint test expects it coloured too.
  orb.values = object.AddComponent<RandomValues>();
  orb.values->light = orb.light;
  orb.values->particle1 = orb.particle1;
  orb.values->particle2 = orb.particle2;
  return orb;
}

glm::vec3 PositionOf(const Orb& orb) { return orb.values->transform().position(); }

// The drift as documented, drawing from a source seeded like the harness's.
class DriftModel {
 public:
  // The colour is drawn before any leg, so it must be the first draw here too. Both sides share
  // one sequence of random numbers, and an extra or missing draw would shift every later target
  // and duration.
  DriftModel(std::uint32_t seed, glm::vec3 home) : random_(seed), home_(home), position_(home) {
    colour = random_.ColorHSV(0, 1, 0, 1, 0.5f, 1, 1, 1);
  }
  /// Where the orb should be after a frame of dt seconds.
  glm::vec3 Frame(float dt) {
    // i_ starts at 0, so without the test on legs the first leg would not begin. A finished leg is
    // replaced only on the following frame, so the orb spends its arrival frame exactly at the
    // target.
    if (i_ >= 1.0f || legs == 0) BeginLeg();
    // This may pass 1: a 3 s frame on a 0.2 s leg gives 15. The model relies on Lerp holding at
    // the target then, and what is left of the frame is not carried into the next leg.
    i_ += dt * rate_;
    position_ = engine::Mathf::Lerp(start_, target, i_);
    return position_;
  }
  Color colour;
  glm::vec3 target{0};
  int legs = 0;
  float duration = 0;

 private:
  // The draws must stay in this order, x, y, z and then duration, to match the component's.
  void BeginLeg() {
    target.x = random_.Range(home_.x - 10, home_.x + 10);
    // The floor is applied after the draw, so it changes the value but not the number of draws.
    // With a home height of 5 the draw lies between -5 and 15, and the target between 10 and 15.
    target.y = std::max(10.0f, random_.Range(home_.y - 10, home_.y + 10));
    target.z = random_.Range(home_.z - 10, home_.z + 10);
    duration = random_.Range(0.2f, 2.0f);
    rate_ = 1.0f / duration;
    i_ = 0;
    // Legs start from where the orb is, while targets are drawn round home_, so the drift cannot
    // wander off leg by leg.
    start_ = position_;
    ++legs;
  }
  engine::RandomSource random_;
  glm::vec3 home_, position_, start_{0};
  float i_ = 0, rate_ = 0;
};

TEST(RandomValuesTest, PaintsEverythingWithOneBrightOpaqueColourAndAFortyfoldGlow) {
  Harness harness;
  std::vector<Orb> orbs;
  for (int k = 0; k < 100; ++k) orbs.push_back(MakeOrb(harness, {0, 20, 0}));
  // Taken before the first step, because that step does the painting.
  const Color untouched = orbs[0].renderer1->material.color();
  harness.Step();

  std::vector<Color> picked;
  for (const Orb& orb : orbs) {
    const Color c = orb.values->pickedColour();
    picked.push_back(c);
    // The largest channel is the value of an HSV colour, which the draw keeps between 0.5 and 1.
    const float value = std::max({c.r, c.g, c.b});
    EXPECT_GE(value, 0.5f);
    EXPECT_LE(value, 1.0f);
    EXPECT_GE(std::min({c.r, c.g, c.b}), 0.0f);
    EXPECT_EQ(c.a, 1.0f);

    EXPECT_EQ(orb.light->color, c);
    EXPECT_EQ(orb.mesh->material.color(), c);
    // The factor also applies to alpha, so an alpha of 1 becomes 40.
    EXPECT_EQ(orb.mesh->material.GetColor("_EmissionColor"), Color(c.r * 40, c.g * 40, c.b * 40, 40));
    EXPECT_EQ(orb.renderer2->material.color(), c);
    EXPECT_EQ(orb.renderer1->material.color(), untouched) << "only the second effect's material is painted";
    for (const engine::ParticleSystem* particles : {orb.particle1, orb.particle2}) {
      EXPECT_EQ(particles->startColor, c);
      EXPECT_TRUE(particles->colorOverLifetimeEnabled);
      EXPECT_EQ(particles->colorOverLifetime.Evaluate(0.0f), c);
      EXPECT_EQ(particles->colorOverLifetime.Evaluate(1.0f), Color(c.r, c.g, c.b, 0.0f));
      EXPECT_NEAR(particles->colorOverLifetime.Evaluate(0.5f).a, 0.5f, 1e-6f);
    }
  }
  std::sort(picked.begin(), picked.end(), [](const Color& a, const Color& b) { return a.r < b.r; });
  EXPECT_LT(picked.front().r + 0.3f, picked.back().r) << "each orb draws its own colour";
}

TEST(RandomValuesTest, DriftsLegByLegFromTargetToTargetFrameByFrame) {
  Harness harness;
  const glm::vec3 home{3, 5, -4};
  Orb orb = MakeOrb(harness, home);
  DriftModel model(12345, home);  // the harness's seed; nothing else draws from it here
  const float dt = static_cast<float>(harness.frameSeconds());
  int legFrames = 0, lastLeg = 0;
  for (int frame = 1; frame <= 900; ++frame) {
    const glm::vec3 expected = model.Frame(dt);
    harness.Step();
    if (frame == 1) {
      EXPECT_EQ(orb.values->pickedColour(), model.colour);
      EXPECT_EQ(orb.values->startPosition(), home);
    }
    // An exact match is asked because the model does the same float arithmetic. It is fatal
    // because one wrong draw would make every later frame fail as well.
    ASSERT_EQ(PositionOf(orb), expected) << "frame " << frame << ", leg " << model.legs;
    if (model.legs != lastLeg) {
      legFrames = 0;
      lastLeg = model.legs;
    }
    ++legFrames;
    EXPECT_LE(legFrames, 120) << "a leg lasts two seconds at most";
  }
  // 900 frames at no more than 120 a leg make at least 7.5 legs, so an eighth must have begun.
  EXPECT_GE(model.legs, 8);
}

TEST(RandomValuesTest, TargetsNeverGoBelowHeightTen) {
  struct Case {
    float startHeight, lowest, highest;
  };
  // The limits are the start height plus and minus 10, each raised to 10 if lower. A start at 0
  // draws between -10 and 10, which leaves only 10; a start at 50 is untouched by the floor.
  for (Case c : {Case{0, 10, 10}, Case{-30, 10, 10}, Case{5, 10, 15}, Case{50, 40, 60}}) {
    SCOPED_TRACE(c.startHeight);
    Harness harness;
    Orb orb = MakeOrb(harness, {0, c.startHeight, 0});
    harness.Step(121);  // the first leg, from the starting height, is over by now
    // Both ends of these legs lie within the limits, so every point between them must too, and
    // each frame can be checked rather than arrivals alone.
    for (int frame = 0; frame < 600; ++frame) {
      harness.Step();
      const glm::vec3 p = PositionOf(orb);
      ASSERT_GE(p.y, c.lowest);
      ASSERT_LE(p.y, c.highest);
      ASSERT_LE(std::abs(p.x), 10.0f);
      ASSERT_LE(std::abs(p.z), 10.0f);
    }
  }
}

TEST(RandomValuesTest, FramesLongerThanALegFinishEveryLegInOneFrame) {
  Harness harness;
  // The cap must exceed the 3 s frame set next, or the component would see a shorter frame than
  // the model is given.
  engine::Time::SetMaximumDeltaTime(5.0f);
  harness.SetFrameSeconds(3.0);  // longer than the longest leg
  Orb orb = MakeOrb(harness, {0, 0, 0});
  DriftModel model(12345, {0, 0, 0});
  for (int frame = 1; frame <= 20; ++frame) {
    model.Frame(3.0f);
    harness.Step();
    EXPECT_TRUE(Near(PositionOf(orb), model.target, 1e-5f)) << "frame " << frame;
  }
  EXPECT_EQ(model.legs, 20);
}

TEST(RandomValuesTest, StandsStillWhileGameTimeIsStopped) {
  Harness harness;
  Orb orb = MakeOrb(harness, {0, 12, 0});
  harness.Step(30);
  // With no time passing i_ stands still. Even if a leg had just ended, the next would begin at
  // the held position with i_ at 0.
  engine::Time::SetTimeScale(0);
  const glm::vec3 held = PositionOf(orb);
  harness.Step(200);
  EXPECT_EQ(PositionOf(orb), held);
  engine::Time::SetTimeScale(1);
  harness.Step();
  EXPECT_NE(PositionOf(orb), held);
}

TEST(RandomValuesTest, AMissingParticleRendererIsReportedAndStopsTheSetUpThere) {
  Harness harness;
  Orb orb = MakeOrb(harness, {0, 12, 0}, false);
  harness.Step();
  // The failure is logged under the component's and method's names, and Step still returns, so the
  // test can go on.
  EXPECT_TRUE(harness.LogContains("RandomValues.Start"));
  EXPECT_EQ(orb.particle1->startColor, orb.values->pickedColour()) << "painted before the fault";
  harness.Step(30);
  EXPECT_EQ(PositionOf(orb), glm::vec3(0, 12, 0)) << "the drift never started";
}

}  // namespace
}  // namespace game
