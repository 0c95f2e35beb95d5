// The window's input as the engine receives it: SDL events translated in order (keys by
// position, the mouse flipped to y-up pixels and scaled for high-DPI windows, look
// sensitivity and inversion, fingers), and the on-screen touch controls turning fingers
// into axis values, held keys and look motion.
#include <gtest/gtest.h>

#include <vector>

#include "RecordingSink.h"
#include "render/SdlInputSource.h"
#include "render/TouchControls.h"

namespace render {
namespace {

SDL_Event Key(Uint32 type, SDL_Scancode code, Uint8 repeat = 0) {
  SDL_Event event{};
  event.type = type;
  event.key.keysym.scancode = code;
  event.key.repeat = repeat;
  return event;
}

SDL_Event Motion(int x, int y, int dx, int dy, Uint32 which = 0) {
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.x = x;
  event.motion.y = y;
  event.motion.xrel = dx;
  event.motion.yrel = dy;
  event.motion.which = which;
  return event;
}

SDL_Event Button(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
  SDL_Event event{};
  event.type = type;
  event.button.button = button;
  event.button.x = x;
  event.button.y = y;
  event.button.which = which;
  return event;
}

SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event event{};
  event.type = type;
  event.tfinger.fingerId = id;
  event.tfinger.x = x;
  event.tfinger.y = y;
  return event;
}

std::vector<std::string> Pump(SdlInputSource& source) {
  RecordingSink sink;
  source.Pump(sink);
  return sink.calls;
}

TEST(SdlInputSourceTest, EventsArriveInOrderInEnginePixels) {
  // A high-DPI window: 640x360 points, 1280x720 pixels.
  SdlInputSource source({640, 360}, {1280, 720});
  source.Queue(Key(SDL_KEYDOWN, SDL_SCANCODE_W));
  source.Queue(Key(SDL_KEYDOWN, SDL_SCANCODE_W, 1));  // key repeat: not a new press
  source.Queue(Motion(100, 50, 3, -2));
  source.Queue(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 50));
  source.Queue(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 110, 50));
  source.Queue(Key(SDL_KEYUP, SDL_SCANCODE_W));
  source.Queue(Key(SDL_KEYDOWN, SDL_SCANCODE_F3));
  source.Queue(Key(SDL_KEYDOWN, SDL_SCANCODE_0));
  std::vector<std::string> expected = {"screen 1280x720",    "down w",        "move 200,619 by 6,4", "mouse 0 down",
                                       "move 220,619 by 0,0", "mouse 1 up",    "up w",                "down f3",
                                       "down 0"};
  EXPECT_EQ(Pump(source), expected);
  EXPECT_TRUE(Pump(source).empty());  // each event once
  EXPECT_FALSE(source.lastInputWasTouch());
}

TEST(SdlInputSourceTest, PadButtonsArriveInTheLayoutTheBindingsName) {
  SdlInputSource source({800, 600}, {800, 600});
  Pump(source);
  auto press = [&source](SDL_GameControllerButton button) {
    SDL_Event event{};
    event.type = SDL_CONTROLLERBUTTONDOWN;
    event.cbutton.button = static_cast<Uint8>(button);
    source.Queue(event);
  };
  // SDL counts Back, Guide, Start, the sticks, then the bumpers; the game an Xbox pad's way.
  for (auto button : {SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
                      SDL_CONTROLLER_BUTTON_BACK, SDL_CONTROLLER_BUTTON_START, SDL_CONTROLLER_BUTTON_LEFTSTICK,
                      SDL_CONTROLLER_BUTTON_DPAD_UP})
    press(button);
  std::vector<std::string> expected = {"button 0 down", "button 4 down", "button 5 down", "button 6 down",
                                       "button 7 down", "button 8 down", "button 11 down"};
  EXPECT_EQ(Pump(source), expected);
}

TEST(SdlInputSourceTest, TheMouseThatSdlMakesFromFingersIsDropped) {
  SdlInputSource source({800, 600}, {800, 600});
  Pump(source);
  source.Queue(Finger(SDL_FINGERDOWN, 77, 0.5f, 0.5f));
  source.Queue(Motion(400, 300, 0, 0, SDL_TOUCH_MOUSEID));
  source.Queue(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 400, 300, SDL_TOUCH_MOUSEID));
  source.Queue(Finger(SDL_FINGERMOTION, 77, 0.25f, 0.5f));
  source.Queue(Finger(SDL_FINGERDOWN, 78, 0.75f, 0.0f));
  source.Queue(Finger(SDL_FINGERUP, 77, 0.25f, 0.5f));
  std::vector<std::string> expected = {"touch 0 down 400,299", "touch 0 move 200,299", "touch 1 down 600,599", "touch 0 up 200,299"};
  EXPECT_EQ(Pump(source), expected);
  EXPECT_TRUE(source.lastInputWasTouch());
  // Finger ids are reused once free, as phones number them.
  source.Queue(Finger(SDL_FINGERDOWN, 90, 0.1f, 0.1f));
  EXPECT_EQ(Pump(source), std::vector<std::string>{"touch 0 down 80,539"});
}

TEST(SdlInputSourceTest, ShownTouchControlsTakeFingersOffTheUiOnly) {
  SdlInputSource source({1280, 720}, {1280, 720});
  TouchControls controls;
  // A HUD button in the top-left corner belongs to the game.
  source.SetTouchControls(&controls, [](glm::vec2 p) { return p.x < 200 && p.y > 520; });
  Pump(source);
  source.Queue(Finger(SDL_FINGERDOWN, 1, 0.05f, 0.05f));  // on the HUD button
  source.Queue(Finger(SDL_FINGERDOWN, 2, 0.2f, 0.7f));    // the left thumb: the stick
  source.Queue(Finger(SDL_FINGERMOTION, 2, 0.2f + 70.0f / 1280, 0.7f));
  source.Queue(Finger(SDL_FINGERDOWN, 3, 0.7f, 0.4f));  // the right thumb: look
  source.Queue(Finger(SDL_FINGERMOTION, 3, 0.7f + 10.0f / 1280, 0.4f));
  std::vector<std::string> calls = Pump(source);
  std::vector<std::string> expected = {"touch 0 down 64,683", "hold Horizontal 0", "hold Vertical 0", "hold Horizontal 100",
                                       "hold Vertical 0", "move 0,0 by 15,0"};
  EXPECT_EQ(calls, expected);
}

TEST(TouchControlsTest, TheStickHoldsAxesWithinItsReachAndLetsGoOnRelease) {
  TouchControls controls;
  controls.SetScreen({1280, 720});
  RecordingSink sink;
  EXPECT_TRUE(controls.FingerDown(4, {200, 200}, sink));
  EXPECT_TRUE(controls.FingerMoved(4, {200 + 35, 200 - 35}, sink));
  EXPECT_TRUE(controls.FingerMoved(4, {200, 200 + 500}, sink));  // far past its reach: full deflection
  EXPECT_TRUE(controls.stick().held);
  EXPECT_FALSE(controls.FingerDown(5, {250, 300}, sink));  // a second left thumb is an ordinary touch
  EXPECT_TRUE(controls.FingerUp(4, {200, 700}, sink));
  EXPECT_FALSE(controls.stick().held);
  std::vector<std::string> expected = {"hold Horizontal 0",  "hold Vertical 0",  "hold Horizontal 50", "hold Vertical -50",
                                       "hold Horizontal 0",  "hold Vertical 100", "release Horizontal", "release Vertical"};
  EXPECT_EQ(sink.calls, expected);
}

TEST(TouchControlsTest, ButtonsHoldTheirKeysAndStepAsideForTheScenesOwnControls) {
  TouchControls controls;
  controls.SetScreen({1280, 720});
  RecordingSink sink;
  std::vector<std::string> keys;
  for (const auto& button : controls.buttons()) {
    ASSERT_TRUE(controls.FingerDown(9, button.center, sink)) << button.label;
    ASSERT_TRUE(controls.FingerMoved(9, button.center + glm::vec2(button.radius * 3, 0), sink));  // rolls off: still held
    ASSERT_TRUE(controls.FingerUp(9, button.center, sink));
  }
  std::vector<std::string> expected = {"down mouse 0", "up mouse 0", "down mouse 1", "up mouse 1", "down c", "up c",
                                       "down space",   "up space",   "down r",       "up r",       "down q", "up q"};
  EXPECT_EQ(sink.calls, expected);

  // A level with a fire button of its own where ours would be: ours hides, and lets go.
  const TouchControls::Button& fire = controls.buttons().front();
  glm::vec2 firePlace = fire.center;
  sink.calls.clear();
  ASSERT_TRUE(controls.FingerDown(1, firePlace, sink));
  controls.StepAside([firePlace](glm::vec2 p) { return p == firePlace; }, sink);
  EXPECT_FALSE(controls.buttons().front().available);
  EXPECT_TRUE(controls.FingerDown(2, firePlace, sink));  // ours is gone: the finger looks instead
  EXPECT_EQ(sink.calls, (std::vector<std::string>{"down mouse 0", "up mouse 0"}));
}

TEST(TouchControlsTest, LookMotionIsGatheredUntilTakenAndReleaseAllLetsGoOfEverything) {
  TouchControls controls;
  controls.SetScreen({1280, 720});
  RecordingSink sink;
  ASSERT_TRUE(controls.FingerDown(1, {800, 400}, sink));
  controls.FingerMoved(1, {810, 395}, sink);
  controls.FingerMoved(1, {830, 390}, sink);
  EXPECT_EQ(controls.TakeLookDelta(), glm::vec2(30, -10));
  EXPECT_EQ(controls.TakeLookDelta(), glm::vec2(0, 0));
  ASSERT_TRUE(controls.FingerDown(2, controls.buttons()[3].center, sink));  // jump
  ASSERT_TRUE(controls.FingerDown(3, {100, 100}, sink));                     // stick
  sink.calls.clear();
  controls.ReleaseAll(sink);
  EXPECT_EQ(sink.calls, (std::vector<std::string>{"up space", "release Horizontal", "release Vertical"}));
  EXPECT_FALSE(controls.FingerMoved(1, {900, 400}, sink));  // the look finger was let go too
}

}  // namespace
}  // namespace render
