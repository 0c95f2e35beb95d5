// The cubic Bezier helper: end points, the middle, a clamped parameter, and agreement
// with de Casteljau's construction in between.
#include "game/effects/Bezier.h"

#include <gtest/gtest.h>

#include "EffectsTestSupport.h"

namespace game {
namespace {

using effectstest::Near;

const glm::vec3 kP0{0, 0, 0}, kP1{1, 2, 0}, kP2{3, 2, 1}, kP3{4, 0, -2};

struct Sample {
  float t;
  glm::vec3 point;
  glm::vec3 derivative;
};

TEST(BezierTest, PointAndDerivativeAtTheEndsTheMiddleAndOutsideTheRange) {
  const Sample samples[] = {
      {0.0f, kP0, 3.0f * (kP1 - kP0)},
      {0.5f, {2.0f, 1.5f, 0.125f}, {4.5f, 0.0f, -0.75f}},
      {1.0f, kP3, 3.0f * (kP3 - kP2)},
      {-0.5f, kP0, 3.0f * (kP1 - kP0)},  // clamped to 0
      {-100.0f, kP0, 3.0f * (kP1 - kP0)},
      {1.01f, kP3, 3.0f * (kP3 - kP2)},  // clamped to 1
      {7.0f, kP3, 3.0f * (kP3 - kP2)},
  };
  for (const Sample& s : samples) {
    SCOPED_TRACE(s.t);
    // These parameters are exact in binary, so the curve lands exactly.
    EXPECT_EQ(Bezier::GetPoint(kP0, kP1, kP2, kP3, s.t), s.point);
    EXPECT_EQ(Bezier::GetFirstDerivative(kP0, kP1, kP2, kP3, s.t), s.derivative);
  }
}

TEST(BezierTest, MatchesDeCasteljauAndItsTangentInBetween) {
  auto lerp = [](glm::vec3 a, glm::vec3 b, float t) { return a + (b - a) * t; };
  for (float t : {0.01f, 0.1f, 0.3f, 0.77f, 0.99f}) {
    SCOPED_TRACE(t);
    glm::vec3 a = lerp(kP0, kP1, t), b = lerp(kP1, kP2, t), c = lerp(kP2, kP3, t);
    glm::vec3 d = lerp(a, b, t), e = lerp(b, c, t);
    EXPECT_TRUE(Near(Bezier::GetPoint(kP0, kP1, kP2, kP3, t), lerp(d, e, t), 1e-5f));
    EXPECT_TRUE(Near(Bezier::GetFirstDerivative(kP0, kP1, kP2, kP3, t), 3.0f * (e - d), 1e-5f));
  }
}

}  // namespace
}  // namespace game
