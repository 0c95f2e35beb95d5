// Keys, axes, buttons, touches and the cursor, driven frame by frame through the
// scripted source as the headless runner drives them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/input/Cursor.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Screen.h"
#include "engine/testing/Harness.h"

namespace engine {
namespace {

// Counts, in its own Update, the frames in which the space key reads down, held and up.
class KeyWatcher : public Component {
 public:
  int downFrames = 0, heldFrames = 0, upFrames = 0;
  void Update() override {
    // Each true result adds one. Reading inside Update checks what a component sees during a
    // frame, not just what is left after it.
    downFrames += Input::GetKeyDown(KeyCode::Space);
    heldFrames += Input::GetKey("space");
    upFrames += Input::GetKeyUp(KeyCode::Space);
  }
};

class InputTest : public ::testing::Test {
 protected:
  testing::Harness harness;
  // Refers into `harness`, which therefore has to be declared first.
  ScriptedInputSource& input = harness.input();
};

TEST_F(InputTest, DownAndUpLastExactlyOneFrameAsComponentsSeeThem) {
  auto& watcher = *harness.CreateObject("Watcher").AddComponent<KeyWatcher>();
  input.Press(KeyCode::Space);
  // Down shows in the first of these frames and held in all three. The release then gives one up
  // frame that does not count as held, so heldFrames stays at 3.
  harness.Step(3);
  EXPECT_EQ(watcher.downFrames, 1);
  EXPECT_EQ(watcher.heldFrames, 3);
  input.Release("space");
  harness.Step(3);
  EXPECT_EQ(watcher.upFrames, 1);
  EXPECT_EQ(watcher.heldFrames, 3);
  EXPECT_FALSE(Input::anyKey());
}

TEST_F(InputTest, TapWithinOneFrameShowsBothEdgesAndIsNeverHeld) {
  // Press and release fall in the same frame. Both edges must survive, although the key is already
  // up by the time the frame is read.
  input.Tap(KeyCode::R);
  harness.Step();
  EXPECT_TRUE(Input::GetKeyDown("r"));
  EXPECT_TRUE(Input::GetKeyUp("r"));
  EXPECT_FALSE(Input::GetKey("r"));
  harness.Step();
  EXPECT_FALSE(Input::GetKeyDown("r"));
  EXPECT_FALSE(Input::GetKeyUp("r"));
}

TEST_F(InputTest, RepeatedKeyDownWhileHeldIsNotANewPress) {
  input.Press(KeyCode::LeftShift);
  harness.Step();
  input.Press(KeyCode::LeftShift);  // the platform's key repeat
  harness.Step();
  // No release came between the two presses, so there is no new down edge and the key simply stays
  // held.
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::LeftShift));
  EXPECT_TRUE(Input::GetKey("left shift"));
}

TEST_F(InputTest, EveryKeyHasANameThatLooksItUp) {
  for (size_t i = 1; i < kKeyCodeCount; ++i) {
    auto key = static_cast<KeyCode>(i);
    // An empty name ends the test here, before it is looked up. If two keys shared a name, the
    // lookup could return only one of them and the other would fail the next check.
    ASSERT_FALSE(KeyName(key).empty()) << i;
    EXPECT_EQ(KeyFromName(KeyName(key)), key) << KeyName(key);
  }
  struct Case {
    const char* name;
    KeyCode key;
  };
  for (Case c : {Case{"space", KeyCode::Space}, {"left shift", KeyCode::LeftShift}, {"escape", KeyCode::Escape},
                 {"f3", KeyCode::F3}, {"up", KeyCode::UpArrow}, {"0", KeyCode::Alpha0}, {"mouse 1", KeyCode::Mouse1}})
    EXPECT_EQ(KeyFromName(c.name), c.key) << c.name;
  // Names are case-sensitive: "space" is found, "Space" is not. A script that presses an unknown
  // name gets an exception, so a typing error in a test cannot pass unnoticed.
  EXPECT_FALSE(KeyFromName("Space"));
  EXPECT_THROW(input.Press("spacebar"), std::invalid_argument);
}

TEST_F(InputTest, UnknownNamesLogOnceAndReadNothing) {
  harness.Step();
  // Game code asks for the same name every frame. Three rounds must still leave one log line per
  // name, and each read falls back to zero or false.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Input::GetAxis("Strafe"), 0.0f);
    EXPECT_FALSE(Input::GetButton("Fire9"));
    EXPECT_FALSE(Input::GetKey("hyper"));
  }
  EXPECT_EQ(harness.CountLogLines("input axis \"Strafe\" is not defined"), 1u);
  EXPECT_EQ(harness.CountLogLines("input button \"Fire9\" is not defined"), 1u);
  EXPECT_EQ(harness.CountLogLines("input key \"hyper\" is not defined"), 1u);
}

TEST_F(InputTest, KeyAxesSmoothInUnscaledTimeAndRawDoesNot) {
  Time::SetTimeScale(0);  // a paused menu still steers
  input.Press(KeyCode::D);
  harness.Step();
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
  // The default harness frame is 1/60 s, so one frame moves the axis by 0.05 while the raw value
  // jumps straight to 1. Time scale is 0 here, so scaled time would leave the axis at 0.
  EXPECT_NEAR(Input::GetAxis("Horizontal"), 3.0f / 60.0f, 1e-5f);  // sensitivity 3 a second
  // At 0.05 a frame full deflection takes 20 frames; the rest show that the axis stops at 1.
  harness.Step(30);
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1.0f);

  // Snap: pressing the other way drops to 0 first, then moves on.
  input.Release(KeyCode::D);
  input.Press(KeyCode::LeftArrow);
  harness.Step();
  // Without the snap the axis would only have eased from 1 to 0.95 in this frame.
  EXPECT_NEAR(Input::GetAxis("Horizontal"), -3.0f / 60.0f, 1e-5f);
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), -1.0f);

  input.Release(KeyCode::LeftArrow);
  harness.Step(60);
  // Compared exactly: the axis has to settle on zero, not hover around it.
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
}

TEST_F(InputTest, MouseAxesAreThisFramesMotion) {
  input.MoveMouse({100, 100});
  // Uses up the jump to (100, 100), so that the next frame's motion is just (10, -4).
  harness.Step();
  input.MoveMouseBy({10, -4});
  harness.Step();
  // Mouse axes read a tenth of the motion: 10 gives 1.0 and -4 gives -0.4. There is no smoothing,
  // so the next frame without motion reads 0 at once.
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 1.0f);
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse Y"), -0.4f);
  EXPECT_EQ(Input::mousePosition(), glm::vec2(110, 96));
  harness.Step();
  EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);
}

TEST_F(InputTest, ControllerSticksHaveADeadZoneAndOverridesWin) {
  // 0.1 falls inside the dead zone and reads exactly 0. Outside it the value passes through
  // unchanged, 0.5 as 0.5, and without the gradual rise that keys have.
  input.ControllerAxis(ControllerAxis::LeftY, 0.1f);
  harness.Step();
  EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f);
  input.ControllerAxis(ControllerAxis::LeftY, 0.5f);
  harness.Step();
  EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.5f);

  // An override holds over several frames and replaces both the smoothed and the raw value. The
  // stick is still at 0.5 underneath, which is what shows again once the override is cleared.
  input.SetAxis("Vertical", -0.25f);
  harness.Step(2);
  EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), -0.25f);
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), -0.25f);
  input.ClearAxis("Vertical");
  harness.Step();
  EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.5f);
}

TEST_F(InputTest, VirtualButtonsFollowEitherOfTheirKeys) {
  input.MouseDown(0);
  harness.Step();
  EXPECT_TRUE(Input::GetButtonDown("Fire1"));
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  harness.Step();
  EXPECT_TRUE(Input::GetButton("Fire1"));
  EXPECT_FALSE(Input::GetButtonDown("Fire1"));
  input.MouseUp(0);
  // The mouse button goes up in the same frame as the key goes down. Fire1 stays held through the
  // key, while the mouse button still reports its own release.
  input.Press(KeyCode::LeftControl);
  harness.Step();
  EXPECT_TRUE(Input::GetButton("Fire1"));
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(7));  // no such button
}

TEST_F(InputTest, TouchPhasesAdvanceFrameByFrameAndDriveTheMouse) {
  input.TouchDown(4, {50, 60});
  harness.Step();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  // GetTouch takes a position in the list, not a finger id: finger 4 is touch 0 here.
  EXPECT_EQ(Input::GetTouch(0).fingerId, 4);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));  // the first finger is the mouse
  harness.Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  input.TouchMove(4, {70, 60});
  harness.Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(20, 0));
  // The 20 units of finger motion go through the same tenth as mouse motion and read as 2.0.
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 2.0f);
  input.TouchUp(4, {70, 60});
  // The ended touch is still listed for this one frame so that its last phase can be read. In the
  // next frame the list is empty and index 0 throws.
  harness.Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  harness.Step();
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_THROW(Input::GetTouch(0), std::out_of_range);
}

TEST_F(InputTest, ATapWithinOneFrameBeginsThenEndsOnTheNext) {
  input.TouchDown(1, {10, 10});
  // Unlike a key tap, which shows both edges in one frame, a touch has one phase per frame. The
  // end therefore waits for the second frame, and the third adds nothing.
  input.TouchUp(1, {10, 10});
  std::vector<TouchPhase> phases;
  for (int frame = 0; frame < 3; ++frame) {
    harness.Step();
    for (int i = 0; i < Input::touchCount(); ++i) phases.push_back(Input::GetTouch(i).phase);
  }
  EXPECT_EQ(phases, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Ended}));
}

TEST_F(InputTest, CursorAndScreenKeepWhatTheyAreGiven) {
  EXPECT_EQ(Cursor::lockState(), CursorLockMode::None);
  EXPECT_TRUE(Cursor::visible());
  Cursor::SetLockState(CursorLockMode::Locked);
  Cursor::SetVisible(false);
  // The step shows that running a frame does not reset the cursor to its defaults.
  harness.Step();
  EXPECT_EQ(Cursor::lockState(), CursorLockMode::Locked);
  EXPECT_FALSE(Cursor::visible());

  EXPECT_EQ(Screen::width(), InputSystem::kDefaultScreenWidth);
  input.ResizeScreen(640, 360);
  harness.Step();
  EXPECT_EQ(Screen::width(), 640);
  EXPECT_EQ(Screen::height(), 360);
}

}  // namespace
}  // namespace engine
