// Builds small UI trees in code for the UI tests: a canvas on a screen of a given size,
// and elements placed by anchors, pivot, position and size.
#pragma once

#include <glm/vec2.hpp>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine::uitest {

struct Placement {
  glm::vec2 anchorMin{0.5f};
  glm::vec2 anchorMax{0.5f};
  glm::vec2 pivot{0.5f};
  glm::vec2 position{0};
  glm::vec2 size{100};
};

/// A canvas covering a screen of this size at a constant scale of 1.
inline Canvas& MakeCanvas(testing::Harness& harness, glm::vec2 screen, std::string name = "Canvas") {
  harness.input().ResizeScreen(static_cast<int>(screen.x), static_cast<int>(screen.y));
  harness.Step();  // the resize arrives with the next frame
  return *harness.CreateObject(std::move(name)).AddComponent<Canvas>();
}

inline RectTransform& MakeElement(GameObject& parent, std::string name, const Placement& place) {
  GameObject& object = parent.runtime().CreateObject(std::move(name), &parent.transform());
  RectTransform& element = RectTransform::Of(object);
  element.anchorMin = place.anchorMin;
  element.anchorMax = place.anchorMax;
  element.pivot = place.pivot;
  element.anchoredPosition = place.position;
  element.sizeDelta = place.size;
  return element;
}

/// An element with an image, so that pointer events stop at it.
inline Image& MakeImage(GameObject& parent, std::string name, const Placement& place) {
  return *MakeElement(parent, std::move(name), place).gameObject().AddComponent<Image>();
}

}  // namespace engine::uitest
