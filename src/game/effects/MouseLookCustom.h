// Turns its object with the mouse (or pointer) axes: yaw from "Mouse X", pitch from
// "Mouse Y", or either alone; optionally only while the primary button is held. Pitch is
// accumulated here and kept within its limits; yaw is read back from the object each
// frame and is not limited.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"

namespace game {

class MouseLookCustom : public engine::Component {
 public:
  enum class RotationAxes { MouseXAndY = 0, MouseX = 1, MouseY = 2 };

  RotationAxes axes = RotationAxes::MouseXAndY;
  /// Degrees per unit of the horizontal axis.
  float sensitivityX = 15.0f;
  /// Degrees per unit of the vertical axis.
  float sensitivityY = 15.0f;
  /// Limits of the pitch accumulator, in degrees (the object's pitch is its negation).
  float minimumY = -60.0f;
  float maximumY = 60.0f;
  /// Turn only while the primary button is held.
  bool clickToRotate = false;

  void Start() override;
  void Update() override;

  // --- State, for tools and tests ----------------------------------------------------------------
  /// The accumulated pitch input, within [minimumY, maximumY].
  float pitchInput() const { return rotationY; }
  /// Whether the primary button was held this frame.
  bool buttonHeld() const { return click; }

 private:
  float ClampedPitch(float verticalAxis) const;

  float rotationY = 0.0f;
  bool click = false;
};

SP_ENUM_NAMES(MouseLookCustom::RotationAxes, {MouseLookCustom::RotationAxes::MouseXAndY, "MouseXAndY"},
              {MouseLookCustom::RotationAxes::MouseX, "MouseX"}, {MouseLookCustom::RotationAxes::MouseY, "MouseY"})

}  // namespace game
