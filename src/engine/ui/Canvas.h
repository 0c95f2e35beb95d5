// A screen-space canvas: the root of a UI tree, covering the whole screen. Its scale
// (screen pixels per canvas unit) is constant or follows the screen against a reference
// resolution: blending width and height on a log scale as matchWidthOrHeight says, or
// expanding the canvas so that the whole reference rectangle fits on any screen shape.
// Canvases with a higher sortingOrder draw, and take pointer events, above lower ones.
#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"

namespace engine {

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };
SP_ENUM_NAMES(CanvasScaleMode, {CanvasScaleMode::ConstantPixelSize, "ConstantPixelSize"},
              {CanvasScaleMode::ScaleWithScreenSize, "ScaleWithScreenSize"})
enum class CanvasMatchMode { MatchWidthOrHeight, Expand };
SP_ENUM_NAMES(CanvasMatchMode, {CanvasMatchMode::MatchWidthOrHeight, "MatchWidthOrHeight"}, {CanvasMatchMode::Expand, "Expand"})

class Canvas final : public Component {
 public:
  int sortingOrder = 0;
  CanvasScaleMode scaleMode = CanvasScaleMode::ConstantPixelSize;
  /// Screen pixels per canvas unit when the size is constant.
  float scaleFactor = 1;
  /// The screen size the UI was designed for, when scaling with the screen.
  glm::vec2 referenceResolution{800, 600};
  /// Expand: the smaller of the width's and the height's scale, so a layout made for the
  /// reference shape stays on screen when a phone is wider (or a tablet taller) than it.
  CanvasMatchMode screenMatchMode = CanvasMatchMode::MatchWidthOrHeight;
  /// With MatchWidthOrHeight: 0 follows the screen's width, 1 its height, values between
  /// blend the two.
  float matchWidthOrHeight = 0;

  /// Screen pixels per canvas unit on a screen of this size.
  float ScaleFor(glm::vec2 screenSize) const;
  /// On the current screen.
  float scale() const;
  /// True when no canvas lies above this one (nested canvases draw with their root).
  bool isRootCanvas() const;

  /// Lays out this canvas's tree now: layout groups, slider fills, local positions.
  void UpdateLayout();
  /// Brings the layout of every canvas up to date now, so positions read next are current.
  static void ForceUpdateCanvases();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
