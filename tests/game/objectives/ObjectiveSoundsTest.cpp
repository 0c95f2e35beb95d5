// The objectives' sounds: the bomb ticks faster as its countdown runs out and falls
// silent once disposed; the progress bar's pulse rises with the fill and a
// chime marks it complete, once.
#include <gtest/gtest.h>

#include "../LevelFixture.h"
#include "engine/media/AudioSource.h"
#include "game/objectives/BombManager.h"
#include "game/objectives/BombTicker.h"
#include "game/objectives/FillerSound.h"

namespace game::leveltest {
namespace {

// Each comparison adds 0 or 1. Only shots still sounding are counted, so one shot is seen again on
// every frame until it ends.
int OneShotsNamed(engine::AudioSource& source, const std::string& name) {
  int count = 0;
  for (const auto& shot : source.activeOneShots()) count += shot.clip.name == name;
  return count;
}

TEST(BombTickerTest, TheBeatQuickensInTheLastSeconds) {
  struct Case {
    float left, interval;
  };
  // The bounds belong to the quicker beat: exactly 10 s left already gives 0.5, and exactly 3 s
  // gives 0.25, while 10.5 still gives 1.
  for (Case c : {Case{60, 1}, Case{10.5f, 1}, Case{10, 0.5f}, Case{4, 0.5f}, Case{3, 0.25f}, Case{0.5f, 0.25f}})
    EXPECT_FLOAT_EQ(BombTicker::IntervalAt(c.left), c.interval) << c.left;
}

class ObjectiveSoundsTest : public LevelFixture {
 protected:
  // The sound components are written into the level data before a test calls Launch, so they load
  // with the objects they sit on. The bomb's beeps and the completion chime are one-shots on their
  // object's AudioSource, while the bar's pulse is that source's own looping clip.
  ObjectiveSoundsTest() {
    AddComponentInFile("bomb", {{"type", "AudioSource"}, {"fields", {{"playOnAwake", false}, {"spatialBlend", 1}}}});
    AddComponentInFile("bomb", {{"type", "BombTicker"}, {"fields", {{"BeepSound", {{"name", "BombBeep"}, {"length", 0.14}}}}}});
    AddComponentInFile("hud", {{"type", "AudioSource"}, {"fields", {
        {"playOnAwake", false}, {"loop", true}, {"clip", {{"name", "CaptureProgress"}, {"length", 0.5}}}}}});
    AddComponentInFile("hud", {{"type", "FillerSound"}, {"fields", {
        {"Filler", {{"ref", "bar"}, {"component", "FlagFiller"}}}, {"CompleteSound", {{"name", "CaptureComplete"}, {"length", 1.3}}}}}});
  }
};

TEST_F(ObjectiveSoundsTest, ALiveBombBeepsEverySecondThenFasterToTheEnd) {
  Level(1)["Bomb"] = {{"ref", "bomb"}};
  Level(1)["ActivateBombInStart"] = true;
  // Thirteen seconds pass through all three beats: 3 s at one second, 7 s at a half and 3 s at a
  // quarter.
  Fields("bomb", "BombManager")["TimeToExplode"] = 13;
  Launch();
  auto& bomb = *Object("bomb").GetComponent<BombManager>();
  auto& beeper = *Object("bomb").GetComponent<engine::AudioSource>();
  // The countdown's time left at every beep, until it goes off.
  std::vector<float> beeps;
  unsigned last = 0;
  while (bomb.TimeToExplode > 0) {
    Step();
    for (const auto& shot : beeper.activeOneShots())
      if (shot.serial > last) {
        beeps.push_back(bomb.TimeToExplode);
        last = shot.serial;
      }
  }
  // This keeps the gap loop from passing with nothing to compare, and beeps.back() from reading an
  // empty vector.
  ASSERT_GE(beeps.size(), 10u);
  const float frame = 1.0f / 60;
  for (size_t i = 1; i < beeps.size(); ++i) {
    // The values are time left, which falls, so the earlier one minus the later one is positive.
    float gap = beeps[i - 1] - beeps[i];
    float now = BombTicker::IntervalAt(beeps[i]), before = BombTicker::IntervalAt(beeps[i - 1]);
    if (now == before) {
      EXPECT_NEAR(gap, now, frame + 1e-4f) << "at " << beeps[i] << " s left";
    } else {  // the first beep of a quicker beat comes as the beat changes
      // Across the change at 10 s, for example, the gap may lie anywhere from 0.5 to 1 s, give or
      // take a frame, depending on where in the old beat the change came.
      EXPECT_GE(gap, now - frame) << "at " << beeps[i] << " s left";
      EXPECT_LE(gap, before + frame) << "at " << beeps[i] << " s left";
    }
  }
  EXPECT_LT(beeps.back(), 0.5f) << "it beeps to the end";
}

TEST_F(ObjectiveSoundsTest, ADisposedBombFallsSilent) {
  Level(1)["Bomb"] = {{"ref", "bomb"}};
  Level(1)["ActivateBombInStart"] = true;
  Fields("bomb", "BombManager")["TimeToExplode"] = 30;
  Launch();
  auto& bomb = *Object("bomb").GetComponent<BombManager>();
  auto& beeper = *Object("bomb").GetComponent<engine::AudioSource>();
  // Disposed straight after launch, with almost 30 s left, where a live bomb beeps once a second.
  // Two seconds also outlast any 0.14 s beep that had already begun.
  bomb.hasDisposed = true;
  RunFor(2);
  EXPECT_TRUE(beeper.activeOneShots().empty());
}

TEST_F(ObjectiveSoundsTest, TheBarsPulseRisesWithTheFillAndAChimeMarksItComplete) {
  SetActiveInFile("flag", true);
  Launch();
  EnterZone("flag");
  Step(30);
  auto& pulse = *Object("hud").GetComponent<engine::AudioSource>();
  ASSERT_TRUE(pulse.isPlaying());
  float early = pulse.pitch();
  RunFor(5);
  EXPECT_GT(pulse.pitch(), early);
  EXPECT_EQ(OneShotsNamed(pulse, "CaptureComplete"), 0);
  int chimes = 0;
  // The limit of 400 frames, about 6.7 s, makes a bar that never fills fail at the assertion below
  // instead of looping for ever.
  for (int frame = 0; frame < 400 && !mission().FlagCaptured; ++frame) {
    Step();
    // The maximum is kept, not a sum, because a chime of 1.3 s is seen on many frames. Two chimes
    // overlapping would give 2.
    chimes = std::max(chimes, OneShotsNamed(pulse, "CaptureComplete"));
  }
  ASSERT_TRUE(mission().FlagCaptured);
  // Half a second more catches a chime that starts only after the flag counts as captured, or a
  // second one on top of the first.
  for (int frame = 0; frame < 30; ++frame) {
    Step();
    chimes = std::max(chimes, OneShotsNamed(pulse, "CaptureComplete"));
  }
  EXPECT_FALSE(pulse.isPlaying()) << "the pulse stops with the bar";
  EXPECT_EQ(chimes, 1);
}

}  // namespace
}  // namespace game::leveltest
