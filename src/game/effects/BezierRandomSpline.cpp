#include "game/effects/BezierRandomSpline.h"

#include <cmath>
#include <string>

#include "engine/core/DebugLines.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/effects/Bezier.h"

namespace game {

namespace {

constexpr engine::Color kFacingColor{0, 0, 1, 1};
constexpr engine::Color kPathColor{1, 0, 0, 1};
constexpr int kSegmentsPerCurve = 50;
constexpr size_t kHistoryLimit = 24;  // trimmed below this: at most seven curves kept

float Length(const glm::vec3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

// Zero for a vector too short to have a direction, where normalising would divide by ~0.
glm::vec3 Normalized(const glm::vec3& v) {
  float length = Length(v);
  return length > 1e-5f ? v / length : glm::vec3(0);
}

}  // namespace

SP_REGISTER_COMPONENT(BezierRandomSpline) {
  type.Field("points", &BezierRandomSpline::points);
  type.Field("DrawCurveInEditor", &BezierRandomSpline::DrawCurveInEditor);
  type.Field("threshold", &BezierRandomSpline::threshold);
  type.Field("speed", &BezierRandomSpline::speed);
  type.Field("splineSpeed", &BezierRandomSpline::splineSpeed);
}

// --- Curve ---------------------------------------------------------------------------------
// The control points are read with at(): a list emptied from outside is then a fault the
// engine reports for the step, not a read past the end.

// The measure MotionControl's jump threshold applies to, position included.
glm::vec3 BezierRandomSpline::GetVelocity(float t) const {
  return Bezier::GetFirstDerivative(points.at(0), points.at(1), points.at(2), points.at(3), t) -
         transform().position();
}

glm::vec3 BezierRandomSpline::GetDirection(float t) const {
  glm::vec3 ahead = Bezier::GetPoint(points.at(0), points.at(1), points.at(2), points.at(3), t + 0.01f);
  glm::vec3 behind = Bezier::GetPoint(points.at(0), points.at(1), points.at(2), points.at(3), t - 0.01f);
  return Normalized(ahead - behind);
}

void BezierRandomSpline::AddCurve() {
  glm::vec3 mirrored = MirrorPointAroundAnother(points.at(2), points.at(3));
  points.erase(points.begin(), points.begin() + 3);
  points.push_back(mirrored);
  GizmoPoints.push_back(mirrored);
  for (int k = 0; k < 2; ++k) {
    points.push_back(GenerateRandomPoint());
    GizmoPoints.push_back(points.back());
  }
  SampleNewestCurve();
  // Whole curves go, so the history still begins at a curve's start point.
  while (GizmoPoints.size() >= kHistoryLimit) {
    GizmoPoints.erase(GizmoPoints.begin(), GizmoPoints.begin() + 3);
    pathSamples.erase(pathSamples.begin(), pathSamples.begin() + kSegmentsPerCurve);
  }
}

int BezierRandomSpline::CurveCount() const { return (static_cast<int>(points.size()) - 1) / 3; }

glm::vec3 BezierRandomSpline::GenerateRandomPoint() const {
  // Always around the starting position, never the current one: the flier stays near home.
  float x = engine::Random::Range(initialPos.x - threshold, initialPos.x + threshold);
  float y = engine::Random::Range(initialPos.y - threshold, initialPos.y + threshold);
  float z = engine::Random::Range(initialPos.z - threshold, initialPos.z + threshold);
  return {x, y, z};
}

glm::vec3 BezierRandomSpline::MirrorPointAroundAnother(glm::vec3 PointToMirror, glm::vec3 PointCenter) {
  return 2.0f * PointCenter - PointToMirror;
}

// --- Lifecycle -----------------------------------------------------------------------------

void BezierRandomSpline::Initialize() {
  if (initialized) return;
  if (!points.empty()) {
    engine::Log::Warning("BezierRandomSpline on \"" + name() + "\": the " + std::to_string(points.size()) +
                         " control points set in the scene are replaced by a random curve");
    points.clear();
  }
  initialPos = transform().position();
  points.push_back(initialPos);
  for (int k = 0; k < 3; ++k) points.push_back(GenerateRandomPoint());
  GizmoPoints.insert(GizmoPoints.end(), points.begin(), points.end());
  SampleNewestCurve();
  initialized = true;
}

void BezierRandomSpline::OnEnable() {
  Initialize();
  StartRoutine(IE_MoveMe());
}

// The curve parameter lives in the routine, so a re-enable flies the current curve anew.
void BezierRandomSpline::OnDisable() { StopAllRoutines(); }

void BezierRandomSpline::LateUpdate() {
  if (DrawCurveInEditor) DisplaySplineBezier();
}

// --- Moving and drawing ----------------------------------------------------------------------

engine::Routine BezierRandomSpline::IE_MoveMe() {
  for (;;) {
    float i = 0;
    do {
      i += speed * 0.01f;
      transform().SetPosition(Bezier::GetPoint(points.at(0), points.at(1), points.at(2), points.at(3), i));
      splineSpeed = Length(GetVelocity(i));
      glm::vec3 position = transform().position();
      glm::vec3 direction = GetDirection(i);
      engine::Debug::DrawLine(position, position + direction, kFacingColor);
      // A zero direction (both samples past the end, or a curve shrunk to a point)
      // leaves the object facing as it was.
      transform().SetForward(Normalized(direction));
      co_await engine::NextFrame{};
    } while (i < 1.0f);
    // The next curve's first step comes in this same frame.
    AddCurve();
  }
}

// The curve's points at parameters 0.02, 0.04, ... 1.0; its start is the previous
// curve's last sample (or, for the oldest, the history's first point).
void BezierRandomSpline::SampleNewestCurve() {
  const glm::vec3* g = &GizmoPoints[GizmoPoints.size() - 4];
  for (int k = 1; k <= kSegmentsPerCurve; ++k)
    pathSamples.push_back(Bezier::GetPoint(g[0], g[1], g[2], g[3], static_cast<float>(k) * 0.02f));
}

void BezierRandomSpline::DisplaySplineBezier() const {
  if (GizmoPoints.empty()) return;
  glm::vec3 previous = GizmoPoints.front();
  for (const glm::vec3& point : pathSamples) {
    engine::Debug::DrawLine(previous, point, kPathColor);
    previous = point;
  }
}

}  // namespace game
