/*
 * Samples the button, then turns the object through one of three branches picked by axes. Both
 * branches that pitch go through ClampedPitch and write all three local angles together, which
 * also holds roll at zero. The yaw-only branch adds a turn to the rotation the object already has.
 */
#include "game/effects/MouseLookCustom.h"

#include "engine/core/Mathf.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"

namespace game {

using engine::Input;

SP_REGISTER_COMPONENT(MouseLookCustom) {
  type.Field("axes", &MouseLookCustom::axes);
  type.Field("sensitivityX", &MouseLookCustom::sensitivityX);
  type.Field("sensitivityY", &MouseLookCustom::sensitivityY);
  type.Field("minimumY", &MouseLookCustom::minimumY);
  type.Field("maximumY", &MouseLookCustom::maximumY);
  type.Field("clickToRotate", &MouseLookCustom::clickToRotate);
}

void MouseLookCustom::Start() {
  // The mouse alone turns the object: collisions must not.
  if (auto* body = GetComponent<engine::Rigidbody>()) body->freezeRotation = true;
}

float MouseLookCustom::ClampedPitch(float verticalAxis) const {
  // Motion past a limit is dropped, not stored, so turning back answers at once: 55 plus 0.5 * 15
  // is 62.5, kept as 60.
  return engine::Mathf::Clamp(rotationY + verticalAxis * sensitivityY, minimumY, maximumY);
}

void MouseLookCustom::Update() {
  // Read before the early return so that buttonHeld() stays current on frames that do not turn.
  click = Input::GetMouseButton(0);
  if (!click && clickToRotate) return;

  engine::Transform& own = transform();
  if (axes == RotationAxes::MouseX) {
    own.Rotate(glm::vec3(0.0f, Input::GetAxis("Mouse X") * sensitivityX, 0.0f));
  } else if (axes == RotationAxes::MouseXAndY) {
    const float yaw = own.localEulerAngles().y + Input::GetAxis("Mouse X") * sensitivityX;
    rotationY = ClampedPitch(Input::GetAxis("Mouse Y"));
    own.SetLocalEulerAngles({-rotationY, yaw, 0.0f});
  } else {
    rotationY = ClampedPitch(Input::GetAxis("Mouse Y"));
    own.SetLocalEulerAngles({-rotationY, own.localEulerAngles().y, 0.0f});
  }
}

}  // namespace game
