// Media fields as scene files give them: clips, gradients, materials, animator states,
// read strictly, with faults that say where inside the value they are.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/ComponentType.h"
#include "engine/media/Animator.h"
#include "engine/media/AudioSource.h"
#include "engine/media/MeshRenderer.h"
#include "engine/media/ParticleSystem.h"
#include "engine/testing/Harness.h"
#include "engine/testing/NoReferences.h"

namespace engine {
namespace {

using testing::NoReferences;

// Each test gets a fresh fixture, so a component and the values read into it never carry over from
// one test to the next.
class MediaFieldsTest : public ::testing::Test {
 protected:
  // The field is found by name in the component's own type, the value then read into the
  // component. A failed ASSERT here ends only this helper, not the calling test, so the field's
  // name is put in the message.
  void Read(Component& component, const char* field, const char* json) {
    const FieldInfo* info = component.type().FindField(field);
    ASSERT_NE(info, nullptr) << field;
    testing::ReadField(*info, component, json, context);
  }
  /// The fault reading json into the field, as "where: expected".
  std::string Fault(Component& component, const char* field, const char* json) {
    // Only a FieldError counts as an answer; another exception would escape and fail the test. A
    // successful read gives "no fault", which matches none of the expected texts.
    try {
      testing::ReadField(*component.type().FindField(field), component, json, context);
    } catch (const FieldError& error) {
      // The path is inside the value, not the scene: a bad length gives "/length" and "a number",
      // joined as "/length: a number".
      return error.where + ": " + error.expected;
    }
    return "no fault";
  }

  testing::Harness harness;
  NoReferences context;
};

TEST_F(MediaFieldsTest, AudioClipsAndVolumes) {
  auto& source = *harness.CreateObject("Music").AddComponent<AudioSource>();
  Read(source, "clip", R"({"name": "Theme", "length": 92.5})");
  EXPECT_EQ(source.clip, (AudioClip{"Theme", 92.5f}));
  // Too loud a volume is not a fault: 1.5 is accepted and reads back as 1. A negative clip length,
  // below, is refused.
  Read(source, "volume", "1.5");
  EXPECT_EQ(source.volume(), 1.0f);
  // The clip was set above, so finding none afterwards shows that null cleared it.
  Read(source, "clip", "null");
  EXPECT_FALSE(source.clip);

  EXPECT_NE(Fault(source, "clip", R"({"name": "Theme"})").find("with \"length\""), std::string::npos);
  EXPECT_EQ(Fault(source, "clip", R"({"name": "Theme", "length": "long"})"), "/length: a number");
  EXPECT_EQ(Fault(source, "clip", R"({"name": "Theme", "length": -1})"), "/length: a length of 0 seconds or more");
  // Both required keys are there, so the one thing to refuse is the extra key, which strict
  // reading does not skip.
  EXPECT_NE(Fault(source, "clip", R"({"name": "Theme", "length": 1, "volume": 1})").find("/volume: "), std::string::npos);
}

TEST_F(MediaFieldsTest, GradientsAndMaterials) {
  auto& particles = *harness.CreateObject("Sparks").AddComponent<ParticleSystem>();
  Read(particles, "colorOverLifetime",
       R"({"colorKeys": [{"color": [0, 0, 1], "time": 1}, {"color": [1, 0, 0], "time": 0}],
           "alphaKeys": [{"alpha": 1, "time": 0}, {"alpha": 0, "time": 1}]})");
  // Red at 0 and blue at 1 meet half way as (0.5, 0, 0.5), while alpha falls from 1 to 0 and gives
  // 0.5.
  Color middle = particles.colorOverLifetime.Evaluate(0.5f);
  EXPECT_FLOAT_EQ(middle.r, 0.5f);  // keys given out of order are sorted
  EXPECT_FLOAT_EQ(middle.b, 0.5f);
  EXPECT_FLOAT_EQ(middle.a, 0.5f);
  std::string missingTime =
      Fault(particles, "colorOverLifetime", R"({"colorKeys": [{"color": [1, 1, 1], "time": 0}, {"color": [1, 1, 1]}], "alphaKeys": []})");
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // check. The second key is at fault, and paths count from 0.
  EXPECT_EQ(missingTime.rfind("/colorKeys/1: ", 0), 0u) << missingTime;
  EXPECT_NE(missingTime.find("with \"time\""), std::string::npos) << missingTime;

  auto& renderer = *harness.CreateObject("Orb").AddComponent<MeshRenderer>();
  Read(renderer, "material", R"({"name": "Glow", "color": [1, 0, 0], "colors": {"_RimColor": [0, 1, 0, 0.5]}})");
  EXPECT_EQ(renderer.material.name, "Glow");
  EXPECT_EQ(renderer.material.color(), Color(1, 0, 0, 1));
  EXPECT_EQ(renderer.material.GetColor("_RimColor"), Color(0, 1, 0, 0.5f));
  // No emission colour was given, so it stays black. Likewise the three-number colour above took
  // an alpha of 1.
  EXPECT_EQ(renderer.material.emissionColor(), Color::Black());
  EXPECT_EQ(Fault(renderer, "material", R"({"colors": {"_RimColor": "green"}})"), "/colors/_RimColor: an array of 3 or 4 numbers");
  Read(renderer, "mesh", R"("Sphere")");
  EXPECT_EQ(renderer.mesh, MeshShape::Sphere);
  EXPECT_NE(Fault(renderer, "mesh", R"("Cube")").find("one of the names"), std::string::npos);
}

TEST_F(MediaFieldsTest, AnimatorStatesAndTransitions) {
  auto& animator = *harness.CreateObject("Crate").AddComponent<Animator>();
  Read(animator, "states", R"([{"name": "anim_idle"}, {"name": "anim_open", "length": 0.5, "loop": false}])");
  Read(animator, "transitions", R"([{"from": "anim_open", "to": "anim_idle"}, {"to": "anim_open", "trigger": "Open"}])");
  ASSERT_EQ(animator.states.size(), 2u);
  // The first state gives only its name, so this is the default; the second turns looping off
  // itself.
  EXPECT_TRUE(animator.states[0].loop);
  EXPECT_EQ(animator.transitions[1].trigger, "Open");
  // A transition may leave out "from", which then reads as empty, but leaving out "to" is a fault,
  // as the last check shows.
  EXPECT_TRUE(animator.transitions[1].from.empty());
  std::string emptyName = Fault(animator, "states", R"([{"name": ""}])");
  EXPECT_EQ(emptyName.rfind("/0/name: ", 0), 0u) << emptyName;
  EXPECT_NE(emptyName.find("a state name that is not empty"), std::string::npos) << emptyName;
  EXPECT_NE(Fault(animator, "transitions", R"([{"from": "anim_open"}])").find("with \"to\""), std::string::npos);
}

}  // namespace
}  // namespace engine
