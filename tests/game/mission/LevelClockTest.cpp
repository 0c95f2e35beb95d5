// The level clock: its read-out, counting up and down frame by frame, ending the mission
// once at time over, and standing still when stopped or paused.
#include <gtest/gtest.h>

#include <algorithm>

#include "../LevelFixture.h"
#include "engine/core/Time.h"
#include "game/hud/ClockText.h"
#include "game/mission/GameManager.h"
#include "game/mission/LevelTimer.h"
#include "kit/Player.h"

namespace game::leveltest {
namespace {

TEST(ClockTextTest, ShowsWholeMinutesAndSecondsAndTheBombsSeconds) {
  struct Case {
    float time;
    const char* clock;
    const char* bomb;
  };
  const Case cases[] = {
      {0, "00 : 00", "00 : 00"},        {0.4f, "00 : 00", "00 : 00"},    {9.5f, "00 : 09", "00 : 10"},
      {59.99f, "00 : 59", "00 : 60"},   {75.5f, "01 : 15", "00 : 76"},   {125, "02 : 05", "00 : 125"},
      {125.4f, "02 : 05", "00 : 125"},  {6000, "100 : 00", "00 : 6000"}, {-0.3f, "-01 : -01", "00 : 00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.time);
    EXPECT_EQ(ClockText::Format(ClockText::Minutes(c.time), ClockText::Seconds(c.time)), c.clock);
    EXPECT_EQ(ClockText::BombCountdown(c.time), c.bomb);
  }
}

class LevelClockTest : public LevelFixture {
 protected:
  // Repeats count separately, which is how a mission that ended twice would show up.
  int Count(const std::string& popUp) const {
    return static_cast<int>(std::count(popUpsShown().begin(), popUpsShown().end(), popUp));
  }
};

TEST_F(LevelClockTest, CountsUpTheSecondsPlayed) {
  Launch();
  // The extra half second keeps the expected 01 : 15 clear of a second boundary, so small errors
  // summed over thousands of frames can't change the text.
  RunFor(75.5);
  EXPECT_EQ(TextOf("clock"), "01 : 15");
  EXPECT_FALSE(mission().missionClosed());
}

TEST_F(LevelClockTest, ACountdownShowsItsFirstStepAtOnce) {
  Level(1)["TimeLevel"] = true;
  Level(1)["TotalTime"] = 180;
  Launch();
  // Launch has already run one frame, so 180 has dropped to about 179.98 and its whole seconds
  // read 02 : 59. After 59 s more about 120.98 is left, which reads 02 : 00.
  EXPECT_EQ(TextOf("clock"), "02 : 59");
  RunFor(59);
  EXPECT_EQ(TextOf("clock"), "02 : 00");
}

TEST_F(LevelClockTest, ACountdownCrossingZeroShowsZeroAndEndsTheMissionOnceOnTheNextFrame) {
  Level(1)["TimeLevel"] = true;
  Level(1)["TotalTime"] = 0.04f;  // a little over two frames
  Launch();
  // At 60 frames a second Launch leaves about 0.023 s and the next step about 0.007 s; the step
  // after that would go below zero.
  EXPECT_EQ(TextOf("clock"), "00 : 00");
  Step();
  EXPECT_GT(clock().LevelTime, 0);
  Step();  // crosses zero: held at zero
  EXPECT_EQ(clock().LevelTime, 0);
  EXPECT_EQ(TextOf("clock"), "00 : 00");
  EXPECT_FALSE(mission().missionClosed());
  Step();  // time over
  EXPECT_TRUE(mission().missionClosed());
  EXPECT_TRUE(clock().StopTimer);
  RunFor(3);
  EXPECT_EQ(Count("Mission Failed"), 1);
  EXPECT_EQ(ActivePanels(), std::vector<int>{GameManager::kFailedPanel});
  EXPECT_EQ(TextOf("clock"), "00 : 00");
}

TEST_F(LevelClockTest, ACountdownFromZeroEndsTheMissionOnItsFirstFrame) {
  Level(1)["DefendFlag"] = true;
  Level(1)["TimeToDefend"] = 0;
  Level(1)["CompleteOnTimeOver"] = true;
  // The time is already over at the start, so no frame is spent crossing zero, and
  // CompleteOnTimeOver turns the end into a win.
  Launch();
  EXPECT_TRUE(mission().missionClosed());
  RunFor(3);
  EXPECT_EQ(ActivePanels(), std::vector<int>{GameManager::kCompletePanel});
}

TEST_F(LevelClockTest, AnEndSequenceFreezesTheTextWhileTheLevelRunsOn) {
  Launch();
  RunFor(5);
  player().Damage(1000, nullptr, false);
  Step();
  const std::string frozen = TextOf("clock");
  // This stays short of the 2 s at which the result panel sets the time scale to 0, so the level
  // time checked below is still running.
  RunFor(1.5);
  EXPECT_EQ(TextOf("clock"), frozen);
  EXPECT_GT(engine::Time::timeSinceLevelLoad(), 6.4f);
}

TEST_F(LevelClockTest, PausedGameTimeStopsBothWaysOfCounting) {
  for (bool countdown : {false, true}) {
    SCOPED_TRACE(countdown ? "counting down" : "counting up");
    LevelWorld world;
    if (countdown) {
      world.Level(1)["TimeLevel"] = true;
      world.Level(1)["TotalTime"] = 30;
    }
    world.Launch();
    world.RunFor(2);
    world.mission().Pause();
    world.Step();
    float held = world.clock().LevelTime;
    std::string text = world.TextOf("clock");
    world.Step(300);
    EXPECT_EQ(world.clock().LevelTime, held);
    EXPECT_EQ(world.TextOf("clock"), text);
    world.mission().Resume();
    // More than a whole second passes, so the text must change whatever fraction it was paused at.
    world.RunFor(1.5);
    EXPECT_NE(world.TextOf("clock"), text);
  }
}

}  // namespace
}  // namespace game::leveltest
