// The base of what a canvas draws (Text, Image): a colour, and whether pointer events
// stop at it. Pointer hit-testing finds the topmost enabled graphic with raycastTarget
// under the pointer; the event then goes to the first widget at or above it.
#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/ui/Rect.h"

namespace engine {

class RectTransform;

class Graphic : public Component {
 public:
  Color color = Color::White();
  /// Pointer events stop at this graphic (and go to the widget it belongs to).
  bool raycastTarget = true;

  /// The object's rect transform (every graphic has one; it is added when missing).
  RectTransform& rectTransform() const;
  void Awake() override;

 protected:
  Graphic() = default;
};

}  // namespace engine
