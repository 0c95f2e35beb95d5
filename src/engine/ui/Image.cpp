/*
 * Works out which polygon of its rectangle an image covers. The fill settings are registered as
 * component data, with fillAmount going through SetFillAmount, which holds it in range. FilledArea
 * then picks the whole rectangle, a cut-down one or a RadialFill fan, whose outer points
 * BorderPoint supplies.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentType.h"
#include "engine/core/Mathf.h"

namespace engine {

SP_REGISTER_COMPONENT(Image) {
  type.Inherits<Graphic>();
  type.Field("sprite", &Image::sprite).NamesAsset(AssetKind::Sprite);
  type.Field("type", &Image::imageType);
  type.Field("fillMethod", &Image::fillMethod);
  type.Field("fillOrigin", &Image::fillOrigin);
  type.Field("fillClockwise", &Image::fillClockwise);
  type.Field("preserveAspect", &Image::preserveAspect);
  type.Property("fillAmount", &Image::fillAmount, &Image::SetFillAmount);
  type.NoFrameSteps();
}

// NaN is turned into 0 first, since it would fail the fillAmount_ <= 0 test in FilledArea and
// reach the geometry.
void Image::SetFillAmount(float amount) { fillAmount_ = std::isnan(amount) ? 0.0f : Mathf::Clamp01(amount); }

namespace {

std::vector<glm::vec2> Corners(const Rect& rect) {
  return {rect.min, {rect.max.x, rect.min.y}, rect.max, {rect.min.x, rect.max.y}};
}

// Where a ray from the centre at this angle leaves the rectangle.
glm::vec2 BorderPoint(const Rect& rect, float angle) {
  glm::vec2 half = rect.size() * 0.5f;
  glm::vec2 direction(std::cos(angle), std::sin(angle));
  // The side met first has the larger ratio: with half sizes 100 and 50, a 45 degree ray gives
  // 0.0141 and ends (50, 50) from the centre. The 1e-6 floor avoids dividing by zero on a flat
  // rectangle.
  float reach = std::max(std::abs(direction.x) / std::max(half.x, 1e-6f), std::abs(direction.y) / std::max(half.y, 1e-6f));
  return rect.center() + direction / reach;
}

// A quarter clockwise from the bottom, for example, yields the centre, left middle, bottom-left
// corner and bottom middle.
std::vector<glm::vec2> RadialFill(const Rect& rect, float amount, int origin, bool clockwise) {
  constexpr float kQuarter = Mathf::PI * 0.5f;
  // Bottom, right, top, left: the start directions of the four origins.
  const float starts[] = {-kQuarter, 0, kQuarter, 2 * kQuarter};
  // An origin outside 0 to 3 would read past the table.
  float start = starts[std::clamp(origin, 0, 3)];
  float sweep = amount * 4 * kQuarter * (clockwise ? -1.0f : 1.0f);

  std::vector<glm::vec2> fan{rect.center(), BorderPoint(rect, start)};
  // The corners the sweep passes, in its order, keep the polygon on the border.
  glm::vec2 half = rect.size() * 0.5f;
  float cornerAngles[] = {std::atan2(-half.y, -half.x), std::atan2(-half.y, half.x), std::atan2(half.y, half.x),
                          std::atan2(half.y, -half.x)};
  std::vector<float> passed;
  for (float corner : cornerAngles) {
    // The corner's angle measured from the start in the sweep's direction, in [0, 2pi).
    float along = clockwise ? start - corner : corner - start;
    along = Mathf::Repeat(along, 4 * kQuarter);
    // Strict bounds, as both ends of the sweep are added separately.
    if (along > 0 && along < std::abs(sweep)) passed.push_back(along);
  }
  std::sort(passed.begin(), passed.end());
  for (float along : passed) fan.push_back(BorderPoint(rect, start + (clockwise ? -along : along)));
  fan.push_back(BorderPoint(rect, start + sweep));
  if (clockwise) std::reverse(fan.begin() + 1, fan.end());  // keep the winding anticlockwise
  return fan;
}

}  // namespace

std::vector<glm::vec2> Image::FilledArea(const Rect& rect) const {
  if (imageType != ImageType::Filled) return Corners(rect);
  if (fillAmount_ <= 0) return {};
  Rect part = rect;
  switch (fillMethod) {
    case FillMethod::Horizontal:
      // Any origin but kOriginRight fills from the left.
      if (fillOrigin == kOriginRight) part.min.x = rect.max.x - rect.width() * fillAmount_;
      else part.max.x = rect.min.x + rect.width() * fillAmount_;
      return Corners(part);
    case FillMethod::Vertical:
      if (fillOrigin == kOriginTop) part.min.y = rect.max.y - rect.height() * fillAmount_;
      else part.max.y = rect.min.y + rect.height() * fillAmount_;
      return Corners(part);
    case FillMethod::Radial360:
      return RadialFill(rect, fillAmount_, fillOrigin, fillClockwise);
  }
  // Reached only with a fillMethod outside the enum.
  return Corners(rect);
}

}  // namespace engine
