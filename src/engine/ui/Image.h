// A UI image: a sprite by name tinted by the colour, drawn whole or, when filled, only
// its fillAmount share: horizontally, vertically or as a clockwise or anticlockwise
// sweep around its centre (progress bars, loading circles, cool-down dials).
#pragma once

#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/FieldCodec.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Rect.h"

namespace engine {

enum class ImageType { Simple, Sliced, Filled };
SP_ENUM_NAMES(ImageType, {ImageType::Simple, "Simple"}, {ImageType::Sliced, "Sliced"}, {ImageType::Filled, "Filled"})

enum class FillMethod { Horizontal, Vertical, Radial360 };
SP_ENUM_NAMES(FillMethod, {FillMethod::Horizontal, "Horizontal"}, {FillMethod::Vertical, "Vertical"},
              {FillMethod::Radial360, "Radial360"})

class Image final : public Graphic {
 public:
  // Where a fill starts, per method (fillOrigin holds one of these as an int).
  static constexpr int kOriginLeft = 0, kOriginRight = 1;                              // horizontal
  static constexpr int kOriginBottom = 0, kOriginTop = 1;                              // vertical
  static constexpr int kRadialBottom = 0, kRadialRight = 1, kRadialTop = 2, kRadialLeft = 3;  // radial

  /// The sprite's name in the assets; empty draws a plain rectangle of the colour.
  std::string sprite;
  ImageType imageType = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;
  /// Radial fills sweep clockwise (on screen) when true.
  bool fillClockwise = true;
  bool preserveAspect = false;

  float fillAmount() const { return fillAmount_; }
  /// Clamped to [0, 1].
  void SetFillAmount(float amount);

  /// The part of rect that is drawn, as a convex polygon anticlockwise from a corner (a
  /// fan from the centre for radial fills): rect itself unless the image is filled;
  /// empty at a fill of 0.
  std::vector<glm::vec2> FilledArea(const Rect& rect) const;

 private:
  float fillAmount_ = 1;
};

}  // namespace engine
