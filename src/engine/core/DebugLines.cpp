/*
 * Keeps the debug lines of one runtime: the static Debug calls reach the current runtime's list,
 * Add stamps an expiry, and BeginFrame drops spent lines.
 */
#include "engine/core/DebugLines.h"

#include <algorithm>

#include "engine/core/Runtime.h"

namespace engine {

void DebugLines::BeginFrame() {
  double now = runtime_.time().time;
  std::erase_if(lines_, [now](const DebugLine& line) { return line.oneFrame || line.expires < now; });
}

void DebugLines::Add(const glm::vec3& start, const glm::vec3& end, const Color& color, float seconds) {
  // Two seconds added at time 10 expire at 12; zero or less makes a one-frame line.
  lines_.push_back({start, end, color, runtime_.time().time + std::max(seconds, 0.0f), seconds <= 0});
}

void Debug::DrawLine(const glm::vec3& start, const glm::vec3& end, const Color& color, float seconds) {
  Runtime::Current().GetSystem<DebugLines>().Add(start, end, color, seconds);
}

void Debug::DrawRay(const glm::vec3& start, const glm::vec3& direction, const Color& color, float seconds) {
  DrawLine(start, start + direction, color, seconds);
}

}  // namespace engine
