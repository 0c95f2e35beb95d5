// The random Bezier flier: frames per curve at several speeds, where each frame puts the
// object and which way it faces, the joints between curves, the speeds and cube sizes
// that keep it still, a restart after re-enabling, and the bounded drawing history with
// the debug lines it draws every frame.
#include "game/effects/BezierRandomSpline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "EffectsTestSupport.h"
#include "engine/core/DebugLines.h"
#include "engine/testing/Harness.h"
#include "game/effects/Bezier.h"

namespace game {
namespace {

using effectstest::Near;
using engine::testing::Harness;

// A flier with its fields set before its first enable, as a scene file sets them.
BezierRandomSpline& MakeFlier(Harness& harness, float speed, glm::vec3 start = {0, 0, 0}, float threshold = 5.0f) {
  engine::GameObject& object = harness.CreateObject("Flier");
  object.transform().SetPosition(start);
  object.SetActive(false);
  auto& flier = *object.AddComponent<BezierRandomSpline>();
  flier.speed = speed;
  flier.threshold = threshold;
  // The curve is built and its first step taken inside this call, so position, speed and threshold
  // must all be set above it. Had the object been active when the component was added, the curve
  // would have come from default fields.
  object.SetActive(true);
  return flier;
}

// Needs at least four points and does not check. The exact comparisons below work because the
// expected value goes through the same helper with the same parameter.
glm::vec3 PointOf(const std::vector<glm::vec3>& p, float t) { return Bezier::GetPoint(p[0], p[1], p[2], p[3], t); }

TEST(BezierRandomSplineTest, EnableBuildsOneCurveFromTheStartAndTakesTheFirstStepAtOnce) {
  Harness harness;
  BezierRandomSpline& flier = MakeFlier(harness, 1.0f, {10, 20, 30});
  ASSERT_TRUE(flier.isInitialized());
  ASSERT_EQ(flier.points.size(), 4u);
  EXPECT_EQ(flier.CurveCount(), 1);
  EXPECT_EQ(flier.points[0], glm::vec3(10, 20, 30));
  EXPECT_EQ(flier.startPosition(), glm::vec3(10, 20, 30));
  EXPECT_EQ(flier.drawingHistory(), flier.points);
  // Starts at 1 because point 0 is the start itself. The limit of 5 is MakeFlier's default
  // threshold and holds for each axis on its own, so the points fill a cube, not a sphere.
  for (size_t k = 1; k < 4; ++k) {
    glm::vec3 offset = flier.points[k] - flier.startPosition();
    EXPECT_LE(std::abs(offset.x), 5.0f);
    EXPECT_LE(std::abs(offset.y), 5.0f);
    EXPECT_LE(std::abs(offset.z), 5.0f);
  }
  // No frame has been stepped yet: enabling alone has moved the object to parameter 0.01, which is
  // speed 1 × 0.01.
  EXPECT_EQ(flier.transform().position(), PointOf(flier.points, 0.01f));

  harness.Step();  // the second frame: parameter 0.02, facing along the path
  const glm::vec3 position = flier.transform().position();
  EXPECT_EQ(position, PointOf(flier.points, 0.02f));
  EXPECT_TRUE(Near(flier.transform().forward(), flier.GetDirection(0.02f)));
  EXPECT_NEAR(glm::length(flier.GetDirection(0.02f)), 1.0f, 1e-5f);
  EXPECT_FLOAT_EQ(flier.splineSpeed, glm::length(flier.GetVelocity(0.02f)));
  // The expected value has the object's current position subtracted from the curve derivative, so
  // it only holds while the object still stands at parameter 0.02.
  EXPECT_EQ(flier.GetVelocity(0.02f),
            Bezier::GetFirstDerivative(flier.points[0], flier.points[1], flier.points[2], flier.points[3], 0.02f) -
                position);
}

TEST(BezierRandomSplineTest, ACurveLasts101FramesAtSpeedOneEndingOnItsEndPoint) {
  struct Case {
    float speed;
    int frames;
  };
  // Each count is one more than 1 / (speed × 0.01): 100 + 1, 200 + 1 and 50 + 1 frames.
  for (Case c : {Case{1.0f, 101}, Case{0.5f, 201}, Case{2.0f, 51}}) {
    SCOPED_TRACE(c.speed);
    Harness harness;
    BezierRandomSpline& flier = MakeFlier(harness, c.speed);
    for (int curve = 0; curve < 3; ++curve) {
      const std::vector<glm::vec3> flown = flier.points;
      int frames = 1;  // the frame that showed the curve's first step
      glm::vec3 previous = flier.transform().position();
      for (;;) {
        harness.Step();
        // A new curve shows up only as changed points. Leaving before `previous` is updated keeps
        // in it the position of the old curve's last frame, which is compared with the old end
        // point below.
        if (flier.points != flown) break;
        previous = flier.transform().position();
        ++frames;
        // Ends the otherwise unbounded loop if the flier never moves on to another curve.
        ASSERT_LT(frames, 1000);
      }
      EXPECT_EQ(frames, c.frames) << "curve " << curve;
      EXPECT_EQ(previous, flown[3]) << "the curve's last frame shows its end point";
      // The frame that swaps the points has already advanced along the new curve, so the joint
      // itself is not shown twice. That is also why `frames` starts at 1 for the later curves.
      EXPECT_EQ(flier.transform().position(), PointOf(flier.points, c.speed * 0.01f))
          << "the next frame shows the next curve's first step";
    }
  }
}

TEST(BezierRandomSplineTest, EveryJointKeepsTheTangentAndNewPointsStayInTheStartingCube) {
  Harness harness;
  // A start away from the origin tells a cube centred on the start from one centred on zero.
  const glm::vec3 start{-3, 8, 2};
  BezierRandomSpline& flier = MakeFlier(harness, 25.0f, start, 4.0f);
  int joints = 0;
  std::vector<glm::vec3> old = flier.points;
  for (int frame = 0; frame < 60; ++frame) {
    harness.Step();
    if (flier.points == old) continue;
    ++joints;
    const std::vector<glm::vec3>& now = flier.points;
    ASSERT_EQ(now.size(), 4u);
    EXPECT_EQ(flier.CurveCount(), 1);
    EXPECT_EQ(now[0], old[3]);
    // The second control point is the old third one mirrored through the joint, which keeps the
    // tangent. On one axis, an old third point at 1 and an end at 3 give 2 × 3 - 1 = 5.
    EXPECT_EQ(now[1], 2.0f * old[3] - old[2]);
    EXPECT_TRUE(Near(Bezier::GetFirstDerivative(now[0], now[1], now[2], now[3], 0.0f),
                     Bezier::GetFirstDerivative(old[0], old[1], old[2], old[3], 1.0f)));
    // Point 1 is left out because mirroring can push it outside the cube: with threshold 4, an end
    // at offset 4 and an old third point at -4 give an offset of 12.
    for (size_t k = 2; k < 4; ++k) {
      glm::vec3 offset = now[k] - start;
      EXPECT_LE(std::max({std::abs(offset.x), std::abs(offset.y), std::abs(offset.z)}), 4.0f);
    }
    old = now;
  }
  // Enabling shows the first of the four frames, so three steps finish the curve and the fourth
  // swaps it. The joints fall on steps 4, 8 and so on up to 60, which makes 15.
  EXPECT_EQ(joints, 15) << "four frames a curve at speed 25";
}

TEST(BezierRandomSplineTest, ZeroOrNegativeSpeedHoldsTheStartOfTheCurveForever) {
  for (float speed : {0.0f, -1.0f, -50.0f}) {
    SCOPED_TRACE(speed);
    Harness harness;
    BezierRandomSpline& flier = MakeFlier(harness, speed, {1, 2, 3});
    const std::vector<glm::vec3> curve = flier.points;
    harness.Step(300);
    EXPECT_EQ(flier.points, curve);
    // Exact equality: a negative speed must not creep backwards or build up a debt over the 300
    // frames.
    EXPECT_EQ(flier.transform().position(), glm::vec3(1, 2, 3));
  }
}

TEST(BezierRandomSplineTest, AZeroCubeKeepsTheFlierAtItsStartFacingAsItWas) {
  Harness harness;
  engine::GameObject& object = harness.CreateObject("Flier");
  object.transform().SetPosition({4, 5, 6});
  object.transform().SetEulerAngles({0, 30, 0});
  // With all four points equal the curve has no direction, so the rotation set here is the only
  // one the flier can keep.
  const glm::quat facing = object.transform().rotation();
  object.SetActive(false);
  auto& flier = *object.AddComponent<BezierRandomSpline>();
  flier.threshold = 0;
  flier.speed = 30;  // several curves, and steps whose both samples lie past the end
  object.SetActive(true);
  harness.Step(40);
  for (const glm::vec3& point : flier.points) EXPECT_EQ(point, glm::vec3(4, 5, 6));
  // A tolerance is used because the weighted sum of four equal points can still round slightly.
  EXPECT_TRUE(Near(object.transform().position(), {4, 5, 6}, 1e-5f));
  EXPECT_TRUE(effectstest::SameRotation(object.transform().rotation(), facing));
  // Normalising a zero-length vector divides by zero, and the NaN would spread to the speed and
  // the rotation.
  EXPECT_FALSE(std::isnan(flier.splineSpeed));
}

TEST(BezierRandomSplineTest, ReEnablingFliesTheCurrentCurveAgainFromItsStart) {
  Harness harness;
  BezierRandomSpline& flier = MakeFlier(harness, 1.0f);
  harness.Step(40);
  const std::vector<glm::vec3> curve = flier.points;
  flier.SetEnabled(false);
  const glm::vec3 frozen = flier.transform().position();
  harness.Step(30);
  EXPECT_EQ(flier.transform().position(), frozen);
  // Enabling takes a step at once, as the first enable did. The parameter goes back to the start
  // while the points stay, so the flier jumps from about 0.41 to 0.01 on the same curve.
  flier.SetEnabled(true);
  EXPECT_EQ(flier.points, curve) << "no new curve and no second initialisation";
  EXPECT_EQ(flier.transform().position(), PointOf(curve, 0.01f));
  harness.Step();
  EXPECT_EQ(flier.transform().position(), PointOf(curve, 0.02f));
}

TEST(BezierRandomSplineTest, PointsGivenInTheSceneAreReplacedWithAWarning) {
  Harness harness;
  engine::GameObject& object = harness.CreateObject("Flier");
  object.SetActive(false);
  auto& flier = *object.AddComponent<BezierRandomSpline>();
  flier.points = {{9, 9, 9}, {8, 8, 8}};
  object.SetActive(true);
  EXPECT_EQ(flier.points.size(), 4u);
  // The first point comes from the object's position, here the default origin, and not from the
  // {9, 9, 9} given above.
  EXPECT_EQ(flier.points[0], glm::vec3(0));
  EXPECT_TRUE(harness.LogContains("the 2 control points set in the scene are replaced"));
}

TEST(BezierRandomSplineTest, TheDrawingHistoryKeepsAtMostSevenCurvesStartingAtACurveStart) {
  Harness harness;
  // At speed 0 the flier never finishes a curve, so new ones come only from the AddCurve calls
  // below.
  BezierRandomSpline& flier = MakeFlier(harness, 0.0f);
  std::vector<glm::vec3> curveStarts = {flier.points[0]};
  // Neighbouring curves share their joint, so n curves take 3n + 1 points: one added curve makes
  // two, hence 7. Growth stops at seven curves, 3 × 7 + 1 = 22.
  const size_t expectedSizes[] = {7, 10, 13, 16, 19, 22, 22, 22, 22, 22};
  for (size_t added = 1; added <= std::size(expectedSizes); ++added) {
    flier.AddCurve();
    curveStarts.push_back(flier.points[0]);
    const std::vector<glm::vec3>& history = flier.drawingHistory();
    ASSERT_EQ(history.size(), expectedSizes[added - 1]) << "after " << added << " added curves";
    const size_t kept = (history.size() - 1) / 3;
    // curveStarts holds one entry more than the curves added. After seven additions it has 8
    // entries and 7 curves are kept, so the history must begin at entry 1, the first curve having
    // been dropped whole.
    EXPECT_EQ(history.front(), curveStarts[curveStarts.size() - kept]);
    EXPECT_EQ(std::vector<glm::vec3>(history.end() - 4, history.end()), flier.points);
  }
}

TEST(BezierRandomSplineTest, EachFrameDrawsTheFacingInBlueAndFiftySegmentsPerKeptCurveInRed) {
  Harness harness;
  BezierRandomSpline& flier = MakeFlier(harness, 0.5f);
  for (int k = 0; k < 2; ++k) flier.AddCurve();
  const engine::Color blue{0, 0, 1, 1}, red{1, 0, 0, 1};

  for (int frame = 0; frame < 2; ++frame) {  // the lines of one frame only, never piling up
    harness.Step();
    const auto& lines = harness.runtime().GetSystem<engine::DebugLines>().lines();
    // One facing line plus three curves of 50 segments: 1 + 3 × 50 = 151.
    ASSERT_EQ(lines.size(), 151u);
    const engine::DebugLine& facing = lines.front();
    EXPECT_EQ(facing.color, blue);
    EXPECT_EQ(facing.start, flier.transform().position());
    EXPECT_TRUE(Near(facing.end - facing.start, flier.transform().forward()));

    const std::vector<glm::vec3>& history = flier.drawingHistory();
    ASSERT_EQ(history.size(), 10u);
    for (size_t k = 1; k < lines.size(); ++k) {
      const engine::DebugLine& segment = lines[k];
      EXPECT_EQ(segment.color, red);
      // Each segment begins where the one before ended, also across a joint, so the red path has
      // no gaps.
      EXPECT_EQ(segment.start, k == 1 ? history.front() : lines[k - 1].end) << "segment " << k;
      const size_t curve = (k - 1) / 50, step = (k - 1) % 50 + 1;  // 1..50 along its curve
      const glm::vec3* g = &history[3 * curve];
      // Exact equality depends on the parameter being formed the same way as here, step × 0.02f.
      // Adding 0.02f repeatedly could round differently.
      EXPECT_EQ(segment.end, Bezier::GetPoint(g[0], g[1], g[2], g[3], static_cast<float>(step) * 0.02f));
    }
    EXPECT_TRUE(Near(lines.back().end, flier.points[3]));
  }

  flier.DrawCurveInEditor = false;
  harness.Step();
  EXPECT_EQ(harness.runtime().GetSystem<engine::DebugLines>().lines().size(), 1u) << "the facing only";
}

TEST(BezierRandomSplineTest, TheDrawnPathFollowsTheHistoryAsOldCurvesAreDropped) {
  Harness harness;
  BezierRandomSpline& flier = MakeFlier(harness, 0.0f);
  // Together with the curve built on enabling this makes 13, so six have been dropped by the time
  // the path is drawn.
  for (int k = 0; k < 12; ++k) flier.AddCurve();
  harness.Step();
  const auto& lines = harness.runtime().GetSystem<engine::DebugLines>().lines();
  const std::vector<glm::vec3>& history = flier.drawingHistory();
  ASSERT_EQ(history.size(), 22u);
  ASSERT_EQ(lines.size(), 1u + 7 * 50);
  EXPECT_EQ(lines[1].start, history.front());
  for (size_t curve = 0; curve < 7; ++curve) {
    const glm::vec3* g = &history[3 * curve];
    EXPECT_EQ(lines[1 + 50 * curve].end, Bezier::GetPoint(g[0], g[1], g[2], g[3], 0.02f)) << "curve " << curve;
    // Index 50 × (curve + 1) is the last segment of that curve, for example 350 for curve 6. A
    // stale offset into the history would show here or in the check of the first segment above.
    EXPECT_TRUE(Near(lines[50 * (curve + 1)].end, g[3])) << "curve " << curve;
  }
}

}  // namespace
}  // namespace game
