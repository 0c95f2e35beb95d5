// A component that adjusts rectangles when its canvas lays out: a layout group places
// its children, a slider moves its fill and handle. The layout pass calls it on each
// element before that element's own rectangle is computed. A hook adds itself to its
// element's RectTransform while it is enabled (AddLayoutHook), so the pass finds it there.
#pragma once

namespace engine {

class RectTransform;
struct RectLayout;

class LayoutHook {
 public:
  virtual ~LayoutHook() = default;
  /// parent is the layout of the element's parent.
  virtual void PrepareLayout(RectTransform& self, const RectLayout& parent) = 0;
};

}  // namespace engine
