// Lines drawn to find faults (a ray cast, a patrol path): the front end draws them while
// its debug overlay is on; headless runs keep them and nothing draws them. A line lasts
// for the frame it was drawn in, or for a number of seconds of game time.
#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/System.h"

namespace engine {

class Runtime;

struct DebugLine {
  glm::vec3 start{0};
  glm::vec3 end{0};
  Color color = Color::White();
  /// Game time after which the line is gone.
  double expires = 0;
  /// Gone at the start of the next frame, whatever the time (so a paused game that draws
  /// a line every frame does not pile them up).
  bool oneFrame = true;
};

class DebugLines final : public System {
 public:
  explicit DebugLines(Runtime& runtime) : runtime_(runtime) {}

  /// Drops the lines whose time is up, before the frame's steps draw new ones.
  void BeginFrame() override;
  void Add(const glm::vec3& start, const glm::vec3& end, const Color& color, float seconds);
  const std::vector<DebugLine>& lines() const { return lines_; }

 private:
  Runtime& runtime_;
  std::vector<DebugLine> lines_;
};

/// The current runtime's debug lines.
class Debug {
 public:
  /// A line from start to end, for this frame or for seconds of game time.
  static void DrawLine(const glm::vec3& start, const glm::vec3& end, const Color& color = Color::White(), float seconds = 0);
  /// A line from start along direction (its length included).
  static void DrawRay(const glm::vec3& start, const glm::vec3& direction, const Color& color = Color::White(), float seconds = 0);
};

}  // namespace engine
