// A slider: a value between minValue and maxValue (rounded when wholeNumbers), set by a
// press or a drag along its slide area, or from code. onValueChanged runs with the new
// value (a float) only when the value changes. Its fill rectangle stretches and its
// handle moves to show the value.
//
// The slider keeps the last value asked for and reads it clamped (and rounded) to the
// current range, so a scene may give value, minValue and maxValue in any order.
#pragma once

#include "engine/core/EventBinding.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Ref.h"
#include "engine/ui/LayoutHook.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
SP_ENUM_NAMES(SliderDirection, {SliderDirection::LeftToRight, "LeftToRight"},
              {SliderDirection::RightToLeft, "RightToLeft"}, {SliderDirection::BottomToTop, "BottomToTop"},
              {SliderDirection::TopToBottom, "TopToBottom"})

class Slider final : public Selectable, public LayoutHook {
 public:
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  SliderDirection direction = SliderDirection::LeftToRight;
  /// Stretched from the start of the slide area to the value.
  Ref<RectTransform> fillRect;
  /// Placed at the value; its parent is the slide area.
  Ref<RectTransform> handleRect;
  /// Runs with the new value (a float) whenever it changes.
  EventBinding onValueChanged;

  float value() const;
  /// Changes the value; onValueChanged runs only when the value that reads back changes.
  void SetValue(float value) { Set(value, true); }
  void SetValueWithoutNotify(float value) { Set(value, false); }
  /// The value as a fraction of the range, 0 at minValue.
  float normalizedValue() const;
  void SetNormalizedValue(float fraction);

  /// Where presses and drags map to values, on screen: the handle's parent, else the
  /// fill's parent, else the slider itself.
  Rect slideArea() const;
  /// The screen point on the slide area's axis line for a value (unclamped).
  glm::vec2 ScreenPointFor(float value) const;
  /// Moves the fill and handle to the value.
  void UpdateVisuals();

  void OnEnable() override;
  void OnDisable() override;

  // --- PointerHandler ---------------------------------------------------------------------------
  bool receivesDrag() const override { return true; }
  bool dragsAtOnce() const override { return true; }
  void OnPointerDown(const PointerEventData& event) override;
  void OnDrag(const PointerEventData& event) override;
  /// Left and right (up and down for a vertical slider) step the value by a twentieth of
  /// the range (a whole number at least, for whole numbers); the other axis moves on.
  bool OnNavigate(glm::vec2 direction) override;

  // --- LayoutHook -------------------------------------------------------------------------------
  void PrepareLayout(RectTransform& self, const RectLayout& parent) override;

 private:
  void Set(float value, bool notify);
  float Normalize(float value) const;
  bool horizontal() const { return direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft; }
  bool reversed() const { return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom; }
  void DragTo(glm::vec2 screenPoint);

  float value_ = 0;
  // Where on the handle the finger took hold, so grabbing it does not make it jump.
  glm::vec2 grabOffset_{0};
};

}  // namespace engine
