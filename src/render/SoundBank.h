// The game's sounds, synthesised at start-up (the game ships no sound files): shots per
// weapon, reload, footsteps, hits, the head-shot ding, explosions, the bomb's beep, the
// UI click and a music loop. Audio clips name their sound; a name is matched without
// regard to case, spaces or punctuation ("shot_pistol" is "ShotPistol"), and a name the
// bank does not hold falls back on a keyword in it ("M4 Fire" plays a rifle shot).
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace render {

/// Mono samples in -1..1 at SoundBank::kSampleRate.
using Samples = std::vector<float>;

class SoundBank {
 public:
  static constexpr int kSampleRate = 44100;

  /// Synthesises every sound (a few milliseconds of work).
  SoundBank();

  /// The sound for a clip name, or null when neither the name nor a keyword in it
  /// names one.
  std::shared_ptr<const Samples> Find(std::string_view clipName) const;
  /// The bank's own name for the sound a clip name plays ("" when none).
  std::string Resolve(std::string_view clipName) const;
  /// Every sound's name, sorted.
  std::vector<std::string> names() const;

 private:
  std::map<std::string, std::shared_ptr<const Samples>> sounds_;  // by folded name
  std::map<std::string, std::string> displayNames_;                // folded -> as written
};

}  // namespace render
