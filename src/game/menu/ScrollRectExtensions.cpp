#include "game/menu/ScrollRectExtensions.h"

#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace game {

glm::vec2 ScrollRectExtensions::GetSnapToPositionToBringChildIntoView(engine::ScrollRect& instance,
                                                                       engine::RectTransform& child) {
  // Positions are written by the layout; read them only once it is current.
  engine::Canvas::ForceUpdateCanvases();
  glm::vec2 viewport{0};
  if (engine::RectTransform* view = instance.viewport.get()) viewport = glm::vec2(view->transform().localPosition());
  glm::vec2 childPosition = glm::vec2(child.transform().localPosition());
  return {0 - (viewport.x + childPosition.x), 0};
}

}  // namespace game
