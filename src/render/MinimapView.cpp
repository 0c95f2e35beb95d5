/*
 * Paints a round radar into an ImGui draw list. Draw gathers the visible markers, settles on a
 * viewer and a world radius, takes the circle from Locate and then adds disc, rings, marks and
 * centre arrow, later shapes covering earlier ones. Positions are worked out with y up and flipped
 * only as they are handed to ImGui. Nothing is kept between calls, so each one searches the
 * runtime again.
 */
#include "render/MinimapView.h"

#include <algorithm>
#include <cmath>
#include <glm/trigonometric.hpp>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/media/Camera.h"
#include "engine/ui/RectTransform.h"
#include "minimap/MapDisplay.h"
#include "minimap/MapProjection.h"
#include "minimap/MarkerPalette.h"
#include "minimap/Marker.h"
#include "render/SpriteLibrary.h"
#include "render/UiRenderer.h"

namespace render {

namespace {

// Degrees from +z towards +x: a forward of (1, 0, 0) gives 90. Looking straight up or down leaves
// no ground direction, and the heading is then 0.
float HeadingOf(const engine::Transform& transform) {
  glm::vec3 forward = transform.forward();
  if (forward.x == 0 && forward.z == 0) return 0;
  return glm::degrees(std::atan2(forward.x, forward.z));
}

// The scene's own map display, which says where the map goes and whom it follows.
const minimap::MapDisplay* DisplayOf(engine::Runtime& runtime) {
  std::vector<minimap::MapDisplay*> displays = runtime.FindObjectsOfType<minimap::MapDisplay>();
  return displays.empty() ? nullptr : displays.front();
}

// Degrees clockwise from up on the map, as a direction on screen (y up).
glm::vec2 Direction(float bearingDegrees) {
  // Sine goes to x and cosine to y because the angle starts at up: 0 gives (0, 1) and 90 gives (1,
  // 0).
  float radians = glm::radians(bearingDegrees);
  return {std::sin(radians), std::cos(radians)};
}

}  // namespace

MinimapView::Layout MinimapView::Arrange(glm::vec2 screen) {
  // At 1280 by 720 the scale is 1, the radius 90 and the centre (1166, 546). The floor of 0.25
  // keeps a radius of 22.5 on a tiny screen.
  float scale = std::max(std::min(screen.x, screen.y) / 720.0f, 0.25f);
  float radius = 90 * scale;
  float margin = 24 * scale;
  // Below the top edge, where the HUD's counters leave room in the corner.
  return {{screen.x - margin - radius, screen.y - margin - radius - 60 * scale}, radius};
}

MinimapView::Layout MinimapView::Locate(engine::Runtime& runtime, glm::vec2 screen) {
  if (const minimap::MapDisplay* display = DisplayOf(runtime))
    if (const auto* rect = display->GetComponent<engine::RectTransform>()) {
      engine::Rect area = rect->screenRect();
      // Half the shorter side, so the circle fits inside an element that is not square.
      return {area.center(), std::min(area.width(), area.height()) / 2};
    }
  return Arrange(screen);
}

int MinimapView::Draw(ImDrawList& list, engine::Runtime& runtime, SpriteLibrary& sprites, glm::vec2 screen) {
  std::vector<minimap::Marker*> markers = runtime.FindObjectsOfType<minimap::Marker>();
  // Hidden markers go first, so the empty test below counts only those that could be drawn.
  std::erase_if(markers, [](const minimap::Marker* marker) { return !marker->visible(); });
  // A level's map shows before anything is marked on it (the tutorial's enemy comes later):
  // its sweep is drawn over it either way.
  if (markers.empty() && DisplayOf(runtime) == nullptr) return 0;
  const engine::Transform* viewer = nullptr;
  if (engine::GameObject* player = runtime.FindWithTag("Player")) viewer = &player->transform();
  else if (engine::Camera* camera = engine::Camera::main()) viewer = &camera->transform();
  Layout layout = Locate(runtime, screen);
  float worldRadius = kWorldRadius;
  if (const minimap::MapDisplay* display = DisplayOf(runtime)) {
    // The display's own viewer wins over the tagged player and the camera; a world radius of zero
    // or less keeps the default.
    if (const engine::Transform* followed = display->viewer.get()) viewer = followed;
    if (display->worldRadius > 0) worldRadius = display->worldRadius;
  }
  if (viewer == nullptr || layout.radius <= 0) return 0;

  glm::vec3 position = viewer->position();
  minimap::MapProjection projection({position.x, position.z}, HeadingOf(*viewer), worldRadius, true);
  // 90 is the radius Arrange gives at scale 1, so marks shrink with the map: a radius of 45 halves
  // them.
  float scale = layout.radius / 90;
  auto toIm = [&](glm::vec2 p) { return ImVec2(p.x, screen.y - p.y); };
  ImVec2 centre = toIm(layout.centre);
  list.AddCircleFilled(centre, layout.radius, IM_COL32(12, 18, 24, 170), 64);
  list.AddCircle(centre, layout.radius * 0.5f, IM_COL32(120, 200, 140, 60), 48, 1);
  list.AddCircle(centre, layout.radius, IM_COL32(120, 200, 140, 200), 64, 2 * scale);

  const minimap::MarkerPalette& palette = runtime.GetSystem<minimap::MarkerPalette>();
  int drawn = 0;
  for (const minimap::Marker* marker : markers) {
    minimap::MapPoint point = projection.Project(marker->groundPosition());
    ImU32 color = UiRenderer::ToImColor(palette.Shown(marker->color));
    if (!point.onMap) {
      if (!marker->showOffScreenIndicator) continue;
      // An arrow on the rim, pointing out towards the object.
      glm::vec2 out = Direction(point.bearingDegrees);
      // The outward direction turned a quarter clockwise: (0, 1) becomes (1, 0). At scale 1 the
      // arrow is 14 long, from 12 inside the rim to 2 beyond it, and 14 wide at its base.
      glm::vec2 side{out.y, -out.x};
      glm::vec2 tip = layout.centre + out * (layout.radius + 2 * scale);
      glm::vec2 base = layout.centre + out * (layout.radius - 12 * scale);
      list.AddTriangleFilled(toIm(tip), toIm(base + side * 7.0f * scale), toIm(base - side * 7.0f * scale), color);
      ++drawn;
      continue;
    }
    // The projected position is a fraction of the map's radius, so (0, 0.5) lands halfway from the
    // centre to the top.
    glm::vec2 at = layout.centre + point.position * layout.radius;
    // At least 2 pixels either way, so a marker of size 0 still shows.
    float half = std::max(marker->size * scale * 0.5f, 2.0f);
    const Sprite* icon = sprites.Find(marker->icon);
    if (icon != nullptr && icon->texture != nullptr) {
      float turn = marker->rotateWithObject ? projection.IconRotation(marker->headingDegrees()) : 0;
      // Both vectors are already half the icon long, so adding or subtracting them reaches the
      // four corners.
      glm::vec2 up = Direction(turn) * half, right{up.y, -up.x};
      // Corners from the top-left, turned with the icon.
      list.AddImageQuad(icon->texture, toIm(at + up - right), toIm(at + up + right), toIm(at - up + right), toIm(at - up - right),
                        ImVec2(0, 0), ImVec2(1, 0), ImVec2(1, 1), ImVec2(0, 1), color);
    } else {
      list.AddCircleFilled(toIm(at), half, color, 16);
    }
    ++drawn;
  }
  // The player: an arrow at the centre, always facing up.
  glm::vec2 c = layout.centre;
  list.AddTriangleFilled(toIm(c + glm::vec2(0, 9) * scale), toIm(c + glm::vec2(6, -6) * scale), toIm(c + glm::vec2(-6, -6) * scale),
                         IM_COL32(255, 255, 255, 235));
  // Rim arrows count, the centre arrow does not. A map drawn without marks returns 0, just as no
  // map does.
  return drawn;
}

}  // namespace render
