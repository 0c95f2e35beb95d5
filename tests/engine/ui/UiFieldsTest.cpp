// UI fields as scene files give them: the order of a slider's value and range does not
// matter, toggles load without firing, enums read by name.
#include <gtest/gtest.h>

#include "UiBuilder.h"
#include "engine/core/ComponentType.h"
#include "engine/testing/NoReferences.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

namespace engine {
namespace {

using testing::NoReferences;

void Read(Component& component, const char* field, const char* json) {
  NoReferences context;
  const FieldInfo* info = component.type().FindField(field);
  ASSERT_NE(info, nullptr) << field;
  testing::ReadField(*info, component, json, context);
}

TEST(UiFieldsTest, ASliderReadsItsValueAndRangeInAnyOrder) {
  testing::Harness harness;
  auto& slider = *harness.CreateObject("Volume").AddComponent<Slider>();
  int changes = 0;
  slider.onValueChanged.AddListener([&changes](const MethodArg&) { ++changes; });
  Read(slider, "value", "7");  // before the range that allows it
  Read(slider, "maxValue", "10");
  Read(slider, "wholeNumbers", "true");
  Read(slider, "direction", R"("TopToBottom")");
  EXPECT_EQ(slider.value(), 7.0f);
  EXPECT_EQ(slider.direction, SliderDirection::TopToBottom);
  EXPECT_EQ(changes, 0);  // loading is not a change the game should hear about
  // Inherited fields come with the widget.
  Read(slider, "interactable", "false");
  EXPECT_FALSE(slider.interactable);
}

TEST(UiFieldsTest, TogglesAndCanvasesReadTheirFields) {
  testing::Harness harness;
  auto& toggle = *harness.CreateObject("AutoFire").AddComponent<Toggle>();
  bool fired = false;
  toggle.onValueChanged.AddListener([&fired](const MethodArg&) { fired = true; });
  Read(toggle, "isOn", "false");
  EXPECT_FALSE(toggle.isOn());
  EXPECT_FALSE(fired);

  auto& canvas = *harness.CreateObject("Hud").AddComponent<Canvas>();
  Read(canvas, "scaleMode", R"("ScaleWithScreenSize")");
  Read(canvas, "referenceResolution", "[1280, 720]");
  EXPECT_EQ(canvas.scaleMode, CanvasScaleMode::ScaleWithScreenSize);
  EXPECT_FLOAT_EQ(canvas.ScaleFor({2560, 1440}), 2.0f);
}

}  // namespace
}  // namespace engine
