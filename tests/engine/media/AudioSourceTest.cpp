// Audio sources keep time headlessly: a clip plays for its length over the pitch in
// unscaled time, loops, pauses, and one-shots sound on top.
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/media/AudioSource.h"
#include "engine/media/MediaRegistry.h"
#include "engine/testing/Harness.h"

namespace engine {
namespace {

// Checks how long clips sound, using frames of 0.1 s and no audio output. MakeSource sets up a
// source on a detached object and then places it in the scene; the tests start playback, step
// frames and compare the playing flag and position with the clip's length. One-shots are followed
// separately, through the source's own list or through the temporary object made for a clip played
// at a point.
class AudioSourceTest : public ::testing::Test {
 protected:
  AudioSource& MakeSource(AudioClip clip, bool playOnAwake = false) {
    GameObject& object = harness.runtime().CreateDetachedObject("Music");
    auto& source = *object.AddComponent<AudioSource>();
    source.clip = std::move(clip);
    // Must be set before the object is placed: a source that plays on awake is already playing
    // when this helper returns.
    source.playOnAwake = playOnAwake;
    harness.runtime().PlaceDetached(object);
    return source;
  }

  testing::Harness harness{{.frameSeconds = 0.1}};
};

TEST_F(AudioSourceTest, AClipPlaysForItsLengthInUnscaledTime) {
  AudioSource& source = MakeSource({"Shot", 0.5f});
  source.Play();
  Time::SetTimeScale(0);  // a paused game still sounds
  // Four frames reach 0.4 s of the 0.5 s clip although game time stands still; the fifth ends it.
  harness.Step(4);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_NEAR(source.time(), 0.4f, 1e-5f);
  harness.Step();
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, PitchLoopAndPauseChangeHowLongItPlays) {
  AudioSource& fast = MakeSource({"Engine", 1.0f});
  // At double pitch the 1.0 s clip lasts 0.5 s, so it is still playing after four frames and done
  // after five.
  fast.SetPitch(2);
  fast.Play();
  harness.Step(4);
  EXPECT_TRUE(fast.isPlaying());
  harness.Step();
  EXPECT_FALSE(fast.isPlaying());

  AudioSource& looped = MakeSource({"Theme", 0.3f});
  looped.loop = true;
  looped.Play();
  harness.Step(10);
  EXPECT_TRUE(looped.isPlaying());
  // Ten frames make 1.0 s, which is three full passes of 0.3 s and 0.1 s into the fourth.
  EXPECT_NEAR(looped.time(), 0.1f, 1e-4f);

  AudioSource& paused = MakeSource({"Voice", 0.3f});
  paused.Play();
  harness.Step();
  paused.Pause();
  // Paused 0.1 s into a 0.3 s clip. These ten frames must not count, which leaves 0.2 s: one more
  // frame still playing, and the end on the second.
  harness.Step(10);
  EXPECT_FALSE(paused.isPlaying());
  EXPECT_TRUE(paused.isPaused());
  paused.UnPause();
  harness.Step();
  EXPECT_TRUE(paused.isPlaying());
  harness.Step();
  EXPECT_FALSE(paused.isPlaying());
}

TEST_F(AudioSourceTest, PlayOnAwakeStopAndNoClip) {
  AudioSource& music = MakeSource({"Theme", 10}, true);
  EXPECT_TRUE(music.isPlaying());
  music.gameObject().SetActive(false);
  EXPECT_FALSE(music.isPlaying());
  // The registry lists only active sources, and this is the only one so far, so it is empty while
  // the object is inactive. Activating the object again restarts the clip through playOnAwake.
  EXPECT_TRUE(MediaRegistry::Current().audioSources().empty());
  music.gameObject().SetActive(true);
  EXPECT_TRUE(music.isPlaying());
  music.Stop();
  EXPECT_FALSE(music.isPlaying());

  AudioSource& silent = MakeSource({});
  // Without a clip Play is accepted but starts nothing.
  silent.Play();
  EXPECT_FALSE(silent.isPlaying());
}

TEST_F(AudioSourceTest, VolumeStaysBetweenZeroAndOne) {
  AudioSource& source = MakeSource({"Theme", 1});
  // Out-of-range values are clamped, not refused: 1.5 becomes 1 and -1 becomes 0.
  source.SetVolume(1.5f);
  EXPECT_EQ(source.volume(), 1.0f);
  source.SetVolume(-1);
  EXPECT_EQ(source.volume(), 0.0f);
}

TEST_F(AudioSourceTest, OneShotsSoundOnTopAndEndOnTheirOwn) {
  AudioSource& source = MakeSource({"Theme", 10});
  source.SetVolume(0.5f);
  source.PlayOneShot({"Coin", 0.25f}, 0.5f);
  ASSERT_EQ(source.activeOneShots().size(), 1u);
  // The one-shot's own volume is multiplied by the source's: 0.5 * 0.5 = 0.25. It does not make
  // the source count as playing.
  EXPECT_FLOAT_EQ(source.activeOneShots()[0].volume, 0.25f);
  EXPECT_FALSE(source.isPlaying());
  harness.Step(3);
  EXPECT_TRUE(source.activeOneShots().empty());
}

TEST_F(AudioSourceTest, AClipPlayedAtAPointRemovesItsObjectWhenDone) {
  AudioSource::PlayClipAtPoint({"Explosion", 0.35f}, {1, 2, 3}, 0.8f);
  GameObject* object = harness.FindObject("One shot audio");
  // Stops the test here if the object is missing, since the lines below dereference the pointer.
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->transform().position(), glm::vec3(1, 2, 3));
  EXPECT_TRUE(object->GetComponent<AudioSource>()->isPlaying());
  // The 0.35 s clip ends within the fourth frame. The object is then looked up again by name,
  // because the old pointer must not be used once it has been removed.
  harness.Step(4);
  EXPECT_EQ(harness.FindObject("One shot audio"), nullptr);
}

}  // namespace
}  // namespace engine
