// The objective bomb: the live bomb of a dispose mission, or (isBeenPlantedByPlayer with
// completeLevel) the bomb a plant zone arms, whose explosion completes the objective. It
// counts down on the level's bomb read-out (Timer) and stands down for good once the
// mission's FlagCaptured is set. Its explosion sends "Die" to everything on layer 11
// within Radius and may set off one other object; 3 s later the bomb retires and may
// switch on a follow-on object. Its only say in the outcome: a dispose mission whose bomb
// goes off is lost (the controller decides whether this bomb is that mission's).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/PrefabRef.h"
#include "engine/core/Ref.h"

namespace game {

class BombManager : public engine::Component {
 public:
  /// The layer whose objects answer "Die" (enemies and the player).
  static constexpr int kDieLayer = 11;
  /// Seconds from the explosion to the bomb's retirement.
  static constexpr float kRetireDelay = 3;

  /// Carries out the explosion; also reached by the message "Explode".
  void Explode();
  /// Retires the bomb: the follow-on object (with its pop-up), the read-out hidden, the bomb off.
  void DeactivateGameObject();

  void Update() override;

  // --- Fields ----------------------------------------------------------------------------------
  engine::PrefabRef ExplosionEffect;
  /// An explosion is due at the start of the next frame step.
  bool hasExploded = false;
  bool hasDisposed = false;
  float Radius = 5;
  float ExplosionForce = 700;  // carried for the scene; nothing reads it
  float TimeToExplode = 0;
  bool isBeenPlantedByPlayer = false;
  bool completeLevel = false;
  bool ActivateAnotherObjectOnExplode = false;
  engine::Ref<engine::GameObject> ObjectToActivate;
  bool ExplodeSpecificObject = false;
  engine::Ref<engine::GameObject> ObjectToExplode;

 private:
  void ActivateOtherObjects();

  bool checkOnce = false;  // the explosion has been requested
};

}  // namespace game
