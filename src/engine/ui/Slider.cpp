/*
 * Stores the value as it was set and limits it to the range whenever it is read. Drags and
 * navigation steps go through SetValue, and UpdateVisuals turns the result into anchors for the
 * fill and the handle. While enabled the slider is also a layout hook, so its parts are placed
 * again when a layout is prepared.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentType.h"
#include "engine/core/Mathf.h"
#include "engine/core/Transform.h"

namespace engine {

SP_REGISTER_COMPONENT(Slider) {
  type.Inherits<Selectable>();
  type.Field("minValue", &Slider::minValue);
  type.Field("maxValue", &Slider::maxValue);
  type.Field("wholeNumbers", &Slider::wholeNumbers);
  type.Field("direction", &Slider::direction);
  type.Field("fillRect", &Slider::fillRect);
  type.Field("handleRect", &Slider::handleRect);
  type.Property("value", &Slider::value, &Slider::SetValueWithoutNotify);
  type.Field("onValueChanged", &Slider::onValueChanged);
  type.Method("SetValue", &Slider::SetValue);
  type.NoFrameSteps();
}

float Slider::Normalize(float value) const {
  // NaN fails every comparison, so a clamp could let it through.
  if (std::isnan(value)) value = minValue;
  // The two ends may be given in either order.
  float low = std::min(minValue, maxValue), high = std::max(minValue, maxValue);
  value = Mathf::Clamp(value, low, high);
  return wholeNumbers ? std::round(value) : value;
}

float Slider::value() const { return Normalize(value_); }

float Slider::normalizedValue() const {
  return Mathf::Approximately(minValue, maxValue) ? 0.0f : Mathf::InverseLerp(minValue, maxValue, value());
}

void Slider::SetNormalizedValue(float fraction) { SetValue(Mathf::Lerp(minValue, maxValue, fraction)); }

void Slider::Set(float value, bool notify) {
  float before = this->value();
  value_ = value;
  float after = this->value();
  UpdateVisuals();
  // Compares the limited values: with wholeNumbers, going from 3.1 to 3.4 is 3 both times and
  // raises no event. The parts have already moved when listeners run.
  if (notify && after != before) onValueChanged.Invoke(after);
}

void Slider::OnEnable() {
  RectTransform::Of(gameObject()).AddLayoutHook(*this);
  UpdateVisuals();
}

void Slider::OnDisable() {
  Selectable::OnDisable();
  if (auto* element = GetComponent<RectTransform>()) element->RemoveLayoutHook(*this);
}

void Slider::PrepareLayout(RectTransform&, const RectLayout&) { UpdateVisuals(); }

// At a quarter of the range the fill spans 0 to 0.25 of its parent, or 0.75 to 1 when reversed,
// and both handle anchors sit at 0.25 or 0.75.
void Slider::UpdateVisuals() {
  float t = normalizedValue();
  int axis = horizontal() ? 0 : 1;
  if (RectTransform* fill = fillRect.get()) {
    glm::vec2 low(0), high(1);
    if (reversed()) low[axis] = 1 - t;
    else high[axis] = t;
    fill->SetAnchors(low, high);
  }
  if (RectTransform* handle = handleRect.get()) {
    glm::vec2 low(0), high(1);
    low[axis] = high[axis] = reversed() ? 1 - t : t;
    handle->SetAnchors(low, high);
  }
}

// The parent's rectangle is used because the anchors of the handle and fill are fractions of it.
Rect Slider::slideArea() const {
  for (RectTransform* part : {handleRect.get(), fillRect.get()}) {
    if (part == nullptr) continue;
    if (Transform* parent = part->transform().parent())
      if (auto* area = parent->gameObject().GetComponent<RectTransform>()) return area->screenRect();
  }
  return RectTransform::Of(gameObject()).screenRect();
}

glm::vec2 Slider::ScreenPointFor(float value) const {
  Rect area = slideArea();
  // Not clamped: on a range of 0 to 10, the value 12 gives 1.2, a point past the end of the track.
  float t = Mathf::Approximately(minValue, maxValue) ? 0.0f : (value - minValue) / (maxValue - minValue);
  if (reversed()) t = 1 - t;
  glm::vec2 point = area.center();
  int axis = horizontal() ? 0 : 1;
  point[axis] = area.min[axis] + area.size()[axis] * t;
  return point;
}

void Slider::DragTo(glm::vec2 screenPoint) {
  Rect area = slideArea();
  int axis = horizontal() ? 0 : 1;
  float length = area.size()[axis];
  if (length <= 0) return;
  // Taking off the grab offset keeps the handle from jumping its centre to the pointer.
  float t = Mathf::Clamp01((screenPoint[axis] - grabOffset_[axis] - area.min[axis]) / length);
  SetNormalizedValue(reversed() ? 1 - t : t);
}

void Slider::OnPointerDown(const PointerEventData& event) {
  Selectable::OnPointerDown(event);
  if (!IsInteractable()) return;
  grabOffset_ = {0, 0};
  // Taking hold of the handle keeps the value; pressing the track jumps to the press.
  if (RectTransform* handle = handleRect.get(); handle && handle->isActiveAndEnabled()) {
    Rect handleArea = handle->screenRect();
    if (handleArea.Contains(event.position)) {
      grabOffset_ = event.position - handleArea.center();
      return;
    }
  }
  DragTo(event.position);
}

void Slider::OnDrag(const PointerEventData& event) {
  if (IsInteractable()) DragTo(event.position);
}

bool Slider::OnNavigate(glm::vec2 direction) {
  // A move across the slider gives 0 here and returns false, which lets the focus move on.
  float along = horizontal() ? direction.x : direction.y;
  if (along == 0 || !IsInteractable()) return false;
  if (reversed()) along = -along;
  float low = std::min(minValue, maxValue), high = std::max(minValue, maxValue);
  // A twentieth of the range: 5 for 0 to 100. With wholeNumbers the step is at least 1, so a short
  // range still moves.
  float step = (high - low) / 20;
  if (wholeNumbers) step = std::max(1.0f, std::round(step));
  SetValue(value() + (along > 0 ? step : -step));
  // Also true at the end of the range, so the focus stays on the slider.
  return true;
}

}  // namespace engine
