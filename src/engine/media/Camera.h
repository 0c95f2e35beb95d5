// A perspective camera looking along its object's forward axis (+Z): field of view,
// clip planes, what it clears to, depth (cameras draw lowest depth first) and the layers
// it sees. A first-person view model is a second camera at the eye that clears depth
// only and sees only the view model's layer ("ViewModel"), with a field of view of its
// own, so the gun never sinks into a wall.
// Camera::main is the first enabled camera tagged "MainCamera".
#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"

namespace engine {

enum class CameraClearFlags { Skybox, SolidColor, DepthOnly, Nothing };
SP_ENUM_NAMES(CameraClearFlags, {CameraClearFlags::Skybox, "Skybox"}, {CameraClearFlags::SolidColor, "SolidColor"},
              {CameraClearFlags::DepthOnly, "DepthOnly"}, {CameraClearFlags::Nothing, "Nothing"})

class Camera final : public Component {
 public:
  /// Vertical, in degrees.
  float fieldOfView = 60;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 0};
  float depth = 0;
  /// The layers whose objects it draws, a bit each (every layer by default).
  int cullingMask = -1;

  /// The first enabled camera tagged "MainCamera" in the current runtime, or null.
  static Camera* main();

  /// Width over height of the screen.
  float aspect() const;
  /// From world space to the camera's view space (x right, y up, z forward; no scale).
  glm::mat4 worldToCameraMatrix() const;
  /// A world point in viewport coordinates: x and y 0..1 from the bottom-left corner of
  /// the view, z the distance in front of the camera (negative behind it).
  glm::vec3 WorldToViewportPoint(glm::vec3 world) const;
  /// As WorldToViewportPoint, with x and y in screen pixels.
  glm::vec3 WorldToScreenPoint(glm::vec3 world) const;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
