// Small builders for physics tests: objects are built inactive, configured, then
// switched on, so each collider enters the world once with its final shape.
#pragma once

#include <string>

#include <glm/vec3.hpp>

#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/testing/Harness.h"

namespace engine::physics_test {

struct BoxOptions {
  glm::vec3 size{1};
  bool trigger = false;
  int layer = 0;
  std::string tag = "Untagged";
};

inline BoxCollider& AddBox(testing::Harness& harness, const std::string& name, const glm::vec3& position,
                           const BoxOptions& options = {}) {
  GameObject& object = harness.CreateObject(name);
  object.SetActive(false);
  object.transform().SetPosition(position);
  object.SetLayer(options.layer);
  object.SetTag(options.tag);
  auto& box = *object.AddComponent<BoxCollider>();
  box.size = options.size;
  box.isTrigger = options.trigger;
  object.SetActive(true);
  return box;
}

/// A dynamic body: a box collider and a rigidbody.
inline Rigidbody& AddBody(testing::Harness& harness, const std::string& name, const glm::vec3& position,
                          float mass = 1, bool useGravity = true, glm::vec3 size = glm::vec3(1)) {
  GameObject& object = harness.CreateObject(name);
  object.SetActive(false);
  object.transform().SetPosition(position);
  object.AddComponent<BoxCollider>()->size = size;
  auto& body = *object.AddComponent<Rigidbody>();
  body.mass = mass;
  body.useGravity = useGravity;
  object.SetActive(true);
  return body;
}

/// A standing character: 2 m tall, radius 0.5, its object's origin at its middle.
inline CharacterController& AddCharacter(testing::Harness& harness, const std::string& name,
                                         const glm::vec3& position) {
  GameObject& object = harness.CreateObject(name);
  object.SetActive(false);
  object.transform().SetPosition(position);
  auto& controller = *object.AddComponent<CharacterController>();
  object.SetActive(true);
  return controller;
}

}  // namespace engine::physics_test
