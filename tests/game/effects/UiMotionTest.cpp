// The UI motion components: RotateUI's swings frame by frame (their lengths, sub-frame
// tweens, a stop and a resume from the angle reached), Radar's constant spin,
// CompensateRotation's upright child, and DisableTargets' two groups and labels.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "EffectsTestSupport.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/effects/CompensateRotation.h"
#include "game/effects/DisableTargets.h"
#include "game/effects/Radar.h"
#include "game/effects/RotateUI.h"

namespace game {
namespace {

using effectstest::SameRotation;
using engine::Transform;
using engine::testing::Harness;

// RotateUI's swing as documented, drawing from a source seeded like the harness's.
class SwingModel {
 public:
  // Draws nothing: i_ starts at 1, as if a tween had just ended, so the first Step begins one.
  explicit SwingModel(std::uint32_t seed) : random_(seed) {}
  /// The angle after one tween step of dt seconds.
  float Step(float dt) {
    if (i_ >= 1.0f) {
      // The duration is drawn before the angle step; swapping the two would put the model out of
      // line with the component.
      duration = random_.Range(0.1f, 1.0f);
      const float step = random_.Range(-70.0f, 70.0f);
      // Starts from the angle reached, not from the old end. The two differ after Interrupt, which
      // can cut a tween short.
      start = angle;
      end = angle + step;
      i_ = 0;
      ++tweens;
    }
    // A frame longer than the tween overshoots: 0.25 s on a 0.1 s tween gives 2.5, and LerpAngle
    // must then hold at end. Steps of 70 degrees at most are under half a turn, so the shorter way
    // round is the way drawn.
    i_ += dt * (1.0f / duration);
    angle = engine::Mathf::LerpAngle(start, end, i_);
    return angle;
  }
  /// A disable ends the tween; the next step begins a new one from the angle reached.
  void Interrupt() { i_ = 1.0f; }
  // Also true before the first step and after Interrupt, when no tween is running.
  bool tweenDone() const { return i_ >= 1.0f; }

  float angle = 0, start = 0, end = 0, duration = 0;
  int tweens = 0;

 private:
  engine::RandomSource random_;
  float i_ = 1.0f;
};

class RotateUITest : public ::testing::Test {
 protected:
  // The component enables between frames, so its first step uses the last frame's time:
  // one frame is stepped first to give that a length.
  RotateUI& MakeSwinger() {
    harness.Step();
    // Adding the component already takes its first tween step, so callers step the model once
    // straight after this, without stepping the harness.
    return *harness.CreateObject("Needle").AddComponent<RotateUI>();
  }
  // Checks the angle the component reports and the rotation really on its transform, since either
  // could be wrong alone.
  void ExpectApplied(const RotateUI& swinger, float angle) {
    EXPECT_EQ(swinger.appliedAngle(), angle);
    EXPECT_TRUE(SameRotation(swinger.transform().localRotation(), Transform::Euler({0, 0, angle})));
  }

  Harness harness;
  SwingModel model{12345};  // the harness's seed; nothing else draws from it here
};

TEST_F(RotateUITest, SwingsFromZeroInTweensOfATenthToOneSecondFrameByFrame) {
  const float dt = static_cast<float>(harness.frameSeconds());
  RotateUI& swinger = MakeSwinger();
  model.Step(dt);
  ExpectApplied(swinger, model.angle);
  EXPECT_EQ(model.start, 0.0f) << "the first swing starts from 0";

  // Starts with one frame counted: the step taken when the component was added belongs to the
  // first tween.
  std::vector<int> framesPerTween = {1};
  for (int frame = 0; frame < 1200; ++frame) {
    const int tweensBefore = model.tweens;
    model.Step(dt);
    harness.Step();
    ASSERT_EQ(swinger.appliedAngle(), model.angle) << "frame " << frame;
    // A step that raised the tween count is the first frame of a new tween, so a new counter is
    // opened before the frame is counted.
    if (model.tweens != tweensBefore) framesPerTween.push_back(0);
    ++framesPerTween.back();
  }
  ExpectApplied(swinger, model.angle);
  framesPerTween.pop_back();  // the last one may be unfinished
  // 1201 steps at 61 or fewer a tween make at least 20 tweens, 19 of them whole, so 15 leaves
  // room.
  ASSERT_GE(framesPerTween.size(), 15u);
  for (int frames : framesPerTween) {
    EXPECT_GE(frames, 6) << "0.1 s at 60 frames a second";
    EXPECT_LE(frames, 61) << "1 s at 60 frames a second, rounded up";
  }
}

TEST_F(RotateUITest, ATweenShorterThanAFrameReachesItsEndOnItsFirstStep) {
  // Set before MakeSwinger, whose warm-up frame gives the length that the component's first step
  // uses.
  harness.SetFrameSeconds(0.25);
  RotateUI& swinger = MakeSwinger();
  // 0.25 is exact in binary, so this literal equals the harness's frame length and the angles can
  // be compared exactly.
  model.Step(0.25f);
  int shortTweens = 0;
  for (int frame = 0; frame < 200; ++frame) {
    const int tweensBefore = model.tweens;
    model.Step(0.25f);
    harness.Step();
    ASSERT_EQ(swinger.appliedAngle(), model.angle);
    // Only a tween that began on this frame and is shorter than it must end at once. Durations run
    // from 0.1 to 1 s, so about one in six qualifies (0.15 of 0.9).
    if (model.tweens != tweensBefore && model.duration < 0.25f) {
      ++shortTweens;
      EXPECT_NEAR(swinger.appliedAngle(), model.end, 1e-3f);
      EXPECT_TRUE(model.tweenDone());
    }
  }
  EXPECT_GT(shortTweens, 5);
}

TEST_F(RotateUITest, ADisableHoldsTheAngleAndTheNextEnableSwingsOnFromIt) {
  const float dt = static_cast<float>(harness.frameSeconds());
  RotateUI& swinger = MakeSwinger();
  model.Step(dt);
  // A first step covers about a sixth of the shortest tween at most (1/60 s of 0.1 s), so the loop
  // ends with the third tween begun and far from done.
  while (model.tweens < 3 || model.tweenDone()) {  // stop in the middle of the third tween
    model.Step(dt);
    harness.Step();
  }
  ASSERT_EQ(swinger.appliedAngle(), model.angle);
  const float reached = model.angle;

  swinger.SetEnabled(false);
  harness.Step(30);
  // After 30 disabled frames the angle must be the one reached, neither reset to 0 nor moved on to
  // the tween's end.
  ExpectApplied(swinger, reached);

  // Enabling takes a step at once, as adding did, so the model is interrupted and stepped with no
  // harness frame between. The later matches also show that no random numbers were drawn while
  // disabled.
  swinger.SetEnabled(true);
  model.Interrupt();
  model.Step(dt);
  EXPECT_EQ(model.start, reached);
  ExpectApplied(swinger, model.angle);
  for (int frame = 0; frame < 100; ++frame) {
    model.Step(dt);
    harness.Step();
    ASSERT_EQ(swinger.appliedAngle(), model.angle) << "frame " << frame;
  }

  swinger.gameObject().SetActive(false);  // deactivating the object stops it the same way
  harness.Step(10);
  ExpectApplied(swinger, model.angle);
}

TEST(RadarTest, TurnsTwoDegreesClockwiseEveryFrame) {
  Harness harness;
  engine::GameObject& sweep = harness.CreateObject("Sweep");
  sweep.AddComponent<engine::Image>();  // brings the rectangle transform
  sweep.AddComponent<Radar>();
  harness.Step(10);
  // Ten frames of 2 degrees make 20; a clockwise turn is negative about z.
  EXPECT_TRUE(SameRotation(sweep.transform().localRotation(), Transform::Euler({0, 0, -20})));
  harness.Step(80);
  EXPECT_TRUE(SameRotation(sweep.transform().localRotation(), Transform::Euler({0, 0, -180})));
}

TEST(RadarTest, WithoutARectangleTransformNothingTurnsAndNothingIsLogged) {
  Harness harness;
  engine::GameObject& sweep = harness.CreateObject("Sweep");
  sweep.AddComponent<Radar>();
  harness.Step(10);
  EXPECT_TRUE(SameRotation(sweep.transform().localRotation(), glm::quat(1, 0, 0, 0)));
  // Unlike a missing particle renderer in RandomValues, this absence must leave no line in the
  // log.
  EXPECT_TRUE(harness.logLines().empty());
}

TEST(CompensateRotationTest, CancelsTheParentsRollEveryFrame) {
  Harness harness;
  engine::GameObject& dial = harness.CreateObject("Dial");
  engine::GameObject& label = harness.CreateObject("Label", &dial.transform());
  label.AddComponent<CompensateRotation>();
  for (float roll : {40.0f, 100.0f, 275.0f}) {
    SCOPED_TRACE(roll);
    // The yaw of 30 shows that only the roll is cancelled. The label's own turn is minus the roll,
    // so the yaw remains in its world rotation, and turning about the vertical leaves its up axis
    // upright.
    dial.transform().SetLocalEulerAngles({0, 30, roll});
    harness.Step();
    EXPECT_TRUE(SameRotation(label.transform().localRotation(), Transform::Euler({0, 0, -roll})));
    EXPECT_TRUE(effectstest::Near(label.transform().up(), {0, 1, 0}));
    EXPECT_TRUE(SameRotation(label.transform().rotation(), Transform::Euler({0, 30, 0})));
  }
}

class DisableTargetsTest : public ::testing::Test {
 protected:
  DisableTargetsTest() {
    engine::GameObject& button = harness.CreateObject("Toggle Targets");
    label = harness.CreateObject("Label", &button.transform()).AddComponent<engine::Text>();
    label->text = "Disable targets";
    // The handler is given the two roots but not the label, so it has to find the text under its
    // own button.
    handler = button.AddComponent<DisableTargets>();
    blueRoot = AddImage("Blue", nullptr);
    blue = {blueRoot, AddImage("Blue 1", blueRoot), AddImage("Blue 2", blueRoot)};
    // The hidden images keep their enabled flag but sit on inactive objects. They are left out of
    // the blue and red lists so that the tests can check them apart.
    blueHidden = AddImage("Blue hidden", blueRoot);
    blueHidden->gameObject().SetActive(false);
    redRoot = AddImage("Red", nullptr);
    engine::Image* redNested = AddImage("Red 2", redRoot);
    // Red 2a sits two levels below the root, so a walk over direct children alone would miss it.
    red = {redRoot, AddImage("Red 1", redRoot), redNested, AddImage("Red 2a", redNested)};
    redHidden = AddImage("Red hidden", redRoot);
    redHidden->gameObject().SetActive(false);
    handler->TargetBlue = blueRoot;
    handler->TargetRed = redRoot;
  }

  engine::Image* AddImage(const std::string& name, engine::Image* parent) {
    // A null parent puts the image at the top of the scene.
    return harness.CreateObject(name, parent ? &parent->transform() : nullptr).AddComponent<engine::Image>();
  }
  static std::vector<bool> States(const std::vector<engine::Image*>& images) {
    std::vector<bool> states;
    for (const engine::Image* image : images) states.push_back(image->enabled());
    return states;
  }
  static std::vector<bool> All(size_t count, bool value) { return std::vector<bool>(count, value); }

  Harness harness;
  engine::Text* label = nullptr;
  DisableTargets* handler = nullptr;
  engine::Image *blueRoot = nullptr, *redRoot = nullptr, *blueHidden = nullptr, *redHidden = nullptr;
  std::vector<engine::Image*> blue, red;
};

TEST_F(DisableTargetsTest, ClicksHideThenShowBothGroupsAndRelabelTheButton) {
  harness.Step();
  handler->Click();
  EXPECT_EQ(States(blue), All(blue.size(), false));
  EXPECT_EQ(States(red), All(red.size(), false));
  // The label names what the next click will do, not the present state.
  EXPECT_EQ(label->text, "Enable targets");
  EXPECT_TRUE(blueHidden->enabled()) << "images on inactive objects are skipped";
  EXPECT_TRUE(redHidden->enabled());

  handler->Click();
  EXPECT_EQ(States(blue), All(blue.size(), true));
  EXPECT_EQ(States(red), All(red.size(), true));
  EXPECT_EQ(label->text, "Disable targets");
}

TEST_F(DisableTargetsTest, TheBlueRootAloneDecidesAndDisabledImagesAreIncluded) {
  struct Case {
    bool blueRootEnabled;
    std::vector<bool> redBefore;
    bool after;
    const char* label;
  };
  const Case cases[] = {
      {false, {true, false, true, false}, true, "Disable targets"},
      {false, {false, false, false, false}, true, "Disable targets"},
      {true, {false, true, false, true}, false, "Enable targets"},
      {true, {false, false, false, false}, false, "Enable targets"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // The cases share one scene. The blue root, its first child and every red image are set
    // afresh; blue[2] alone keeps the last case's state, and the click must overwrite it whatever
    // it was.
    blueRoot->SetEnabled(c.blueRootEnabled);
    blue[1]->SetEnabled(!c.blueRootEnabled);  // the rest of the blue group disagrees with its root
    for (size_t k = 0; k < red.size(); ++k) red[k]->SetEnabled(c.redBefore[k]);
    handler->Click();
    EXPECT_EQ(States(blue), All(blue.size(), c.after));
    EXPECT_EQ(States(red), All(red.size(), c.after));
    EXPECT_EQ(label->text, c.label);
  }
}

}  // namespace
}  // namespace game
