// A self-contained time bomb with its own countdown text. A player bomb counts down;
// any bomb explodes once its time is at or below zero, when hasExploded is set, or when
// it receives "Explode". The blast throws every object on layer 15 within Radius with an
// explosion force and the bomb is gone a second later. It never ends the mission.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/PrefabRef.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/media/AudioClip.h"

namespace engine {
class Text;
}

namespace game {

class TimeBomb : public engine::Component {
 public:
  /// The layer of loose props that a blast throws.
  static constexpr int kPropsLayer = 15;
  /// The mass a thrown prop gets.
  static constexpr float kThrownMass = 50;
  /// The beeping starts when this many seconds are left.
  static constexpr float kBeepFrom = 10;
  /// Seconds from the blast until the bomb is destroyed.
  static constexpr float kRemoveDelay = 1;

  /// Carries out the explosion; also reached by the message "Explode".
  void Explode();

  void Start() override;
  void Update() override;

  // --- Fields ----------------------------------------------------------------------------------
  engine::PrefabRef ExplosionEffect;
  /// An explosion is due at the start of the next frame step.
  bool hasExploded = false;
  float Radius = 5;
  float ExplosionForce = 700;
  /// Only a player bomb counts down and shows its countdown.
  bool isPlayerBomb = false;
  float TimeToExplode = 0;
  /// The bomb is live; when false it neither counts down nor goes off by itself.
  bool isTrigger = true;
  bool AutoComplete = true;  // carried for the scene; nothing reads it
  /// Played on every beat of the last 10 seconds.
  engine::AudioClip Beep1;
  /// Played when the bomb goes off.
  engine::AudioClip BlastSound;
  /// The bomb's own read-out; may be unset (the bomb then counts silently).
  engine::Ref<engine::Text> CountDownTimer;

 private:
  engine::Routine Beat();
  void Play(const engine::AudioClip& clip);

  bool check = false;      // the explosion has not been requested yet
  bool checkOnce = false;  // the beat has not started yet
};

}  // namespace game
