// Keeps its object flying for ever along a chain of cubic Bezier curves. Each new curve
// starts where the last one ended, with its first inner control point mirrored through
// that end point (so the path has no kink), and two control points drawn at random in a
// cube around where the object started. The object faces along its path, and the
// component publishes a per-frame spline speed (MotionControl reads it).
//
// The advance is per frame, not per second: the curve parameter grows by speed × 0.01
// each frame, so at speed 1 a curve lasts 101 frames, the last one on its end point.
// Every frame the mover adds its facing (blue) and, while DrawCurveInEditor is set, its
// recent path (up to seven curves, fifty segments each, red) to the engine's debug lines,
// which the renderer shows when its debug overlay is on.
#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace game {

class BezierRandomSpline : public engine::Component {
 public:
  // --- Fields (scene data) ---------------------------------------------------------------------
  /// P0..P3 of the curve being flown, in world coordinates; empty until the first enable,
  /// exactly four entries after it.
  std::vector<glm::vec3> points;
  bool DrawCurveInEditor = true;
  /// Half the edge of the cube the random control points are drawn in, in world units.
  float threshold = 5.0f;
  /// Curve parameter advance per frame, in hundredths.
  float speed = 1.0f;
  /// Length of GetVelocity at the parameter shown this frame; written every frame.
  float splineSpeed = 0.0f;

  // --- The curve -------------------------------------------------------------------------------
  /// The curve's derivative at t minus the object's world position (the spline speed's vector).
  glm::vec3 GetVelocity(float t) const;
  /// The unit direction from the curve at t − 0.01 to the curve at t + 0.01; zero where those coincide.
  glm::vec3 GetDirection(float t) const;
  /// Replaces the current curve by the next: (P3, 2·P3 − P2, random, random).
  void AddCurve();
  /// (entries of points − 1) / 3: 1 once initialised.
  int CurveCount() const;

  // --- State, for tools and tests ----------------------------------------------------------------
  /// The drawing history: P0 of the oldest kept curve, then three points per curve.
  const std::vector<glm::vec3>& drawingHistory() const { return GizmoPoints; }
  /// The centre of the random cube: the object's world position at the first enable.
  const glm::vec3& startPosition() const { return initialPos; }
  bool isInitialized() const { return initialized; }

  /// Initialises once (the first enable always comes before the first frame), then flies.
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  void Initialize();
  void SampleNewestCurve();
  glm::vec3 GenerateRandomPoint() const;
  static glm::vec3 MirrorPointAroundAnother(glm::vec3 PointToMirror, glm::vec3 PointCenter);
  void DisplaySplineBezier() const;
  engine::Routine IE_MoveMe();

  std::vector<glm::vec3> GizmoPoints;
  // The drawing's points, fifty per curve of GizmoPoints, oldest first: each curve is
  // sampled once, when it joins the history, so drawing costs no evaluations per frame.
  std::vector<glm::vec3> pathSamples;
  glm::vec3 initialPos{0};
  bool initialized = false;
};

}  // namespace game
