// The game's sounds, synthesised at start-up (the game ships no sound files; the
// recipes are in render/SoundRecipes): every gun's shot, reload and empty click, the
// knife, enemies' shots, impacts on surfaces and bodies, footsteps, jumps and landings,
// cries, pickups, the objectives' cues, explosions, the hit markers' cues, the UI click
// and two music loops. Each sound knows how many voices of it may play at once and
// whether it ducks the music.
//
// Audio clips name their sound. A name is matched without regard to case, spaces or
// punctuation ("shot_pistol" is "ShotPistol"), and a name the bank does not hold falls
// back on a keyword in it ("M4 Fire" plays a rifle shot).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "render/Synth.h"

namespace render {

/// One sound: one or more takes of it (variations that a voice picks from) and how the
/// mixer treats it.
struct Sound {
  std::string name;
  std::vector<Samples> takes;
  /// Voices of this sound at once; the oldest give way to newer ones.
  int maxVoices = 4;
  /// Playing it pushes the music down for a moment (explosions).
  bool ducksMusic = false;

  /// The take a voice with this key plays: the same key, the same take.
  const Samples& Take(std::uint64_t key) const { return takes[key % takes.size()]; }
  /// Seconds of the longest take.
  double seconds() const;
};

class SoundBank {
 public:
  static constexpr int kSampleRate = synth::kRate;

  /// Synthesises every sound.
  SoundBank();

  /// The sound for a clip name, or null when neither the name nor a keyword in it
  /// names one.
  const Sound* Find(std::string_view clipName) const;
  /// The bank's own name for the sound a clip name plays ("" when none).
  std::string Resolve(std::string_view clipName) const;
  /// Every sound's name, sorted.
  std::vector<std::string> names() const;

 private:
  Sound& Add(std::string name, int maxVoices, std::vector<Samples> takes);

  std::map<std::string, Sound> sounds_;  // by folded name
};

}  // namespace render
