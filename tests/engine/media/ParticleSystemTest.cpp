// The particle simulation: emission by rate and burst, stopping, lifetimes, colours
// over lifetime, and the same particles for the same seed.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Runtime.h"
#include "engine/media/ParticleSystem.h"
#include "engine/testing/Harness.h"

namespace engine {
namespace {

class ParticleSystemTest : public ::testing::Test {
 protected:
  // The object is built detached and placed only after setUp, so that the system enters the scene
  // with its fields already set. The harness is passed in because one test runs several, and the
  // system returned must not be used after its harness is gone.
  ParticleSystem& MakeSystem(testing::Harness& in, const std::function<void(ParticleSystem&)>& setUp) {
    GameObject& object = in.runtime().CreateDetachedObject("Sparks");
    ParticleSystem& system = *object.AddComponent<ParticleSystem>();
    setUp(system);
    in.runtime().PlaceDetached(object);
    return system;
  }

  // At 0.1 s a step, a rate of 10 a second means one particle each step, which the counts below
  // build on.
  testing::Harness harness{{.frameSeconds = 0.1}};
};

TEST_F(ParticleSystemTest, EmitsAtItsRateAndStopsEmittingOnStop) {
  ParticleSystem& sparks = MakeSystem(harness, [](ParticleSystem& p) {
    p.emissionRate = 10;
    // This falls between two steps, so no particle reaches its end exactly on one, where rounding
    // would decide.
    p.startLifetime = 0.55f;
  });
  EXPECT_TRUE(sparks.isEmitting());
  harness.Step(5);
  EXPECT_EQ(sparks.particleCount(), 5);  // one a tenth of a second, none old enough to die
  harness.Step(5);
  // After ten steps the living particles are those aged 0 to 0.5 s, which makes six.
  EXPECT_EQ(sparks.particleCount(), 6);  // births and deaths balance at 0.55 s of life

  sparks.Stop();
  EXPECT_FALSE(sparks.isEmitting());
  EXPECT_TRUE(sparks.isPlaying());  // what is in the air lives on
  // Six steps bring even the newest particle to 0.6 s, past its lifetime.
  harness.Step(6);
  EXPECT_EQ(sparks.particleCount(), 0);
  EXPECT_FALSE(sparks.isPlaying());

  sparks.Play();
  harness.Step();
  EXPECT_EQ(sparks.particleCount(), 1);
  // Clearing takes effect at once, without a step, unlike the plain Stop above.
  sparks.Stop(ParticleStopBehavior::StopEmittingAndClear);
  EXPECT_EQ(sparks.particleCount(), 0);
  EXPECT_TRUE(sparks.isStopped());
}

TEST_F(ParticleSystemTest, ABurstWithoutLoopingPlaysOnceAndEnds) {
  ParticleSystem& burst = MakeSystem(harness, [](ParticleSystem& p) {
    p.playOnAwake = false;
    p.looping = false;
    p.duration = 0.25f;
    p.emissionRate = 0;
    p.burstCount = 30;
    p.maxParticles = 20;
    p.startLifetime = 1;
  });
  // With playOnAwake off, a step alone must not start the system.
  harness.Step();
  EXPECT_FALSE(burst.isPlaying());
  burst.Play();
  harness.Step();
  EXPECT_EQ(burst.particleCount(), 20);  // capped
  // Four steps since Play make 0.4 s, beyond the duration of 0.25 s. The particles live for 1 s,
  // so the system still plays until the later steps bring it to 1.1 s.
  harness.Step(3);
  EXPECT_FALSE(burst.isEmitting());
  harness.Step(7);
  EXPECT_FALSE(burst.isPlaying());
}

TEST_F(ParticleSystemTest, ParticlesTakeTheStartColourTimesTheColourOverLifetime) {
  ParticleSystem& glow = MakeSystem(harness, [](ParticleSystem& p) {
    p.emissionRate = 0;
    p.startColor = {1, 0.5f, 0, 1};
    p.startLifetime = 1;
    p.colorOverLifetimeEnabled = true;
    p.colorOverLifetime.SetKeys({{Color::White(), 0}, {Color::White(), 1}}, {{1, 0}, {0, 1}});
  });
  // The rate is 0, so this is the only particle. Five steps take it to 0.5 s of its 1 s, where
  // alpha is 1 * 0.5; green keeps the start colour's 0.5, as white changes nothing.
  glow.Emit(1);
  harness.Step(5);
  ASSERT_EQ(glow.particleCount(), 1);
  const Particle& particle = glow.particles()[0];
  EXPECT_NEAR(particle.color.r, 1.0f, 1e-5f);
  EXPECT_NEAR(particle.color.g, 0.5f, 1e-5f);
  EXPECT_NEAR(particle.color.a, 0.5f, 1e-4f);  // half its life: half faded
  EXPECT_GT(glm::length(particle.position), 0.0f);
}

TEST_F(ParticleSystemTest, TheSameSeedGivesTheSameParticlesAndLeavesGameRandomAlone) {
  auto run = [this](int seed, float& gameDraw) {
    testing::Harness other{{.frameSeconds = 0.1}};
    ParticleSystem& p = MakeSystem(other, [seed](ParticleSystem& s) { s.randomSeed = seed; });
    other.Step(10);
    // Drawn after the particles have run, so an effect that disturbed the game's random source
    // would show here as a different number.
    gameDraw = Random::Range(0.0f, 1.0f);
    // The position is returned by value, as the harness and its particles end with this call.
    return p.particles()[3].position;
  };
  float firstDraw = 0, secondDraw = 0, thirdDraw = 0;
  glm::vec3 first = run(7, firstDraw), second = run(7, secondDraw), third = run(8, thirdDraw);
  EXPECT_EQ(first, second);
  EXPECT_NE(first, third);
  // The seeds differ, 7 and 8, yet the game's draw is the same.
  EXPECT_EQ(firstDraw, thirdDraw);  // effects draw from their own source
}

TEST_F(ParticleSystemTest, PauseHoldsEverythingAndGameTimeDrivesIt) {
  ParticleSystem& smoke = MakeSystem(harness, [](ParticleSystem& p) { p.emissionRate = 10; });
  harness.Step(3);
  smoke.Pause();
  harness.Step(3);
  EXPECT_EQ(smoke.particleCount(), 3);
  EXPECT_FALSE(smoke.isPlaying());
  smoke.Play();
  // Steps still pass at scale 0, but they carry no game time, so nothing is born.
  Time::SetTimeScale(0);
  harness.Step(3);
  EXPECT_EQ(smoke.particleCount(), 3);
  Time::SetTimeScale(1);
  harness.Step();
  // One more and not several: the steps spent paused or at scale 0 are not made up for.
  EXPECT_EQ(smoke.particleCount(), 4);
}

}  // namespace
}  // namespace engine
