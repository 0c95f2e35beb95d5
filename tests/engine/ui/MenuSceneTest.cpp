// A menu as a scene file gives it: widgets wired by references and event bindings, and
// clicked, dragged and flipped through the pointer path.
#include <gtest/gtest.h>

#include "engine/media/Animator.h"
#include "engine/media/AudioSource.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

namespace engine {
namespace {

// References go by "id", while the test finds objects by the path of their names. The button and
// the slider refer to the crate and the speaker, which stand further down, so a reference has to
// resolve whatever the order in the file. The slider's binding has no argument of its own and sets
// passEventValue, so the slider's value becomes the volume. Both slider areas are 20 units
// narrower than the slider, which matches the width of the handle.
constexpr const char* kMenu = R"({"objects": [
  {"id": "canvas", "name": "Canvas", "components": [
     {"type": "Canvas", "fields": {"scaleMode": "ScaleWithScreenSize", "referenceResolution": [800, 600]}}],
   "children": [
     {"id": "play", "name": "Play", "components": [
        {"type": "RectTransform", "fields": {"anchoredPosition": [0, 100], "sizeDelta": [200, 80]}},
        {"type": "Image", "fields": {"color": [0.2, 0.6, 1]}},
        {"type": "Button", "fields": {"onClick": [
           {"target": {"ref": "crate"}, "component": "Animator", "method": "Play", "argument": "anim_open"}]}}],
      "children": [
        {"id": "label", "name": "Label", "components": [
           {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
           {"type": "Text", "fields": {"text": "PLAY", "alignment": "MiddleCenter", "fontSize": 32}}]}]},
     {"id": "music", "name": "Music", "components": [
        {"type": "RectTransform", "fields": {"sizeDelta": [220, 20]}},
        {"type": "Image"},
        {"type": "Slider", "fields": {
           "value": 0.5,
           "handleRect": {"ref": "handle", "component": "RectTransform"},
           "fillRect": {"ref": "fill", "component": "RectTransform"},
           "onValueChanged": [{"target": {"ref": "speaker"}, "component": "AudioSource", "method": "SetVolume",
                               "passEventValue": true}]}}],
      "children": [
        {"id": "fillArea", "name": "Fill Area", "components": [
           {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-20, 0]}}],
         "children": [{"id": "fill", "name": "Fill", "components": [
           {"type": "RectTransform", "fields": {"sizeDelta": [0, 0]}}, {"type": "Image"}]}]},
        {"id": "slideArea", "name": "Handle Slide Area", "components": [
           {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-20, 0]}}],
         "children": [{"id": "handle", "name": "Handle", "components": [
           {"type": "RectTransform", "fields": {"sizeDelta": [20, 0]}}, {"type": "Image"}]}]}]},
     {"id": "autoFire", "name": "AutoFire", "components": [
        {"type": "RectTransform", "fields": {"anchoredPosition": [0, -100], "sizeDelta": [40, 40]}},
        {"type": "Image"},
        {"type": "Toggle", "fields": {"isOn": false, "graphic": {"ref": "check", "component": "Image"}}}],
      "children": [{"id": "check", "name": "Checkmark", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]}]},
  {"id": "crate", "name": "Crate", "components": [
     {"type": "Animator", "fields": {"states": [{"name": "anim_idle"}, {"name": "anim_open", "length": 0.5, "loop": false}]}}]},
  {"id": "speaker", "name": "Speaker", "components": [
     {"type": "AudioSource", "fields": {"clip": {"name": "Theme", "length": 120}, "loop": true, "volume": 0.5}}]}
]})";

TEST(MenuSceneTest, AWiredMenuFromASceneFileWorksThroughThePointerPath) {
  testing::Harness harness;
  // Resized and stepped before the load, so that the scene meets the larger screen from its first
  // frame.
  harness.input().ResizeScreen(1600, 1200);  // twice the reference: everything at scale 2
  harness.Step();
  ASSERT_TRUE(harness.LoadSceneFromString(kMenu)) << harness.sceneError();
  harness.Step();

  // In canvas units the button's centre is the middle of the canvas, (400, 300), plus its anchored
  // position (0, 100), which makes (400, 400). Scale 2 turns that into (800, 800).
  EXPECT_EQ(harness.ScreenCenterOf("Canvas/Play"), glm::vec2(800, 800));
  Animator& crate = *harness.FindObject("Crate")->GetComponent<Animator>();
  // Nothing has asked for a state yet; the animator is in the first one its list gives.
  EXPECT_TRUE(crate.IsInState("anim_idle"));
  // The label is stretched over the whole button, so their centres coincide and the click meets
  // the text first. The crate's change of state shows that the button still got it.
  EXPECT_TRUE(harness.ClickAt(harness.ScreenCenterOf("Canvas/Play/Label")));  // the label passes clicks on
  EXPECT_TRUE(crate.IsInState("anim_open"));

  // Back to idle first, as the check after the press would otherwise pass on the state left by the
  // earlier click.
  crate.Play("anim_idle");
  EXPECT_TRUE(harness.PressButton("Canvas/Play"));
  EXPECT_TRUE(crate.IsInState("anim_open"));

  AudioSource& speaker = *harness.FindObject("Speaker")->GetComponent<AudioSource>();
  EXPECT_TRUE(speaker.isPlaying());
  // The speaker and the slider both start at 0.5, so a volume of 0.25 can have come only from the
  // slider's event. The comparison has a tolerance because the value is a float worked out from
  // where the handle was dragged.
  EXPECT_TRUE(harness.MoveSlider("Canvas/Music", 0.25f));
  EXPECT_NEAR(speaker.volume(), 0.25f, 1e-5f);

  Toggle& autoFire = *harness.FindObject("Canvas/AutoFire")->GetComponent<Toggle>();
  // The toggle starts with isOn false, and its graphic is hidden by switching off the Image
  // component, not the object. That is why the object can still be found here and the check looks
  // at enabled().
  EXPECT_FALSE(harness.FindObject("Canvas/AutoFire/Checkmark")->GetComponent<Image>()->enabled());
  // The flip has to change both the value and the graphic, so each is checked on its own.
  EXPECT_TRUE(harness.FlipToggle("Canvas/AutoFire"));
  EXPECT_TRUE(autoFire.isOn());
  EXPECT_TRUE(harness.FindObject("Canvas/AutoFire/Checkmark")->GetComponent<Image>()->enabled());
}

}  // namespace
}  // namespace engine
