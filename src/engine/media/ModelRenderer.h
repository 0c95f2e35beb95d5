// Draws a model asset (assets/models/<model>.glb) at its object: a prop, a gun, or a
// skinned character. The material instance tints it: its colour multiplies the model's
// own colours and its emission adds to theirs, so game code can flash or dim one renderer.
// With an Animator on the object the model shows the clip named like the Animator's state,
// blending from the state it left over the transition's duration; with an Animation it
// shows that component's clip. Without either it stands at rest.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/media/Material.h"

namespace engine {

class ModelRenderer final : public Component {
 public:
  /// The model's asset name ("Rifleman", "Crate_A").
  std::string model;
  Material material;
  bool castShadows = true;
  /// A node of the model drawn by the nearest ancestor object's ModelRenderer that this one
  /// follows as it animates ("RightHand" for a soldier's gun); empty to stand on its own
  /// transform alone. Either way its transform places it (relative to the node here).
  std::string attachTo;

  /// The clips the model shows now. Views stay valid until the Animator or Animation
  /// changes state.
  struct Playback {
    std::string_view clip;
    float time = 0;
    bool loop = true;
    /// The clip being blended out, and its time; empty when no blend is under way.
    std::string_view fromClip;
    float fromTime = 0;
    bool fromLoop = true;
    /// The weight of clip against fromClip, 0 to 1.
    float blend = 1;
  };
  Playback playback() const;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
