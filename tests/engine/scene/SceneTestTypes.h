// Component types for the scene tests: one with a field of every kind the loader reads,
// a subclass, and a plain marker, all noting their lifecycle steps in one shared log.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/EventBinding.h"
#include "engine/core/PrefabRef.h"
#include "engine/core/Runtime.h"

namespace engine::scenetest {

enum class Mode { Idle, Patrol, Attack };
SP_ENUM_NAMES(Mode, {Mode::Idle, "Idle"}, {Mode::Patrol, "Patrol"}, {Mode::Attack, "Attack"})

/// "label.Step" for every Awake, OnEnable and Start of the types below, in order.
std::vector<std::string>& StepLog();

class SceneProbe : public Component {
 public:
  bool flag = false;
  int count = 0;
  float speed = 1.5f;
  std::string label = "probe";
  glm::vec2 size{0};
  glm::vec3 offset{0};
  glm::vec4 margins{0};
  glm::quat turn{1, 0, 0, 0};
  Color tint = Color::White();
  std::vector<int> steps;
  Mode mode = Mode::Idle;
  Ref<GameObject> target;
  Ref<SceneProbe> peer;
  Ref<Transform> anchor;
  std::vector<Ref<GameObject>> targets;
  std::vector<Ref<SceneProbe>> peers;
  PrefabRef spawn;
  EventBinding onFire;

  // What bound calls received.
  std::vector<std::string> received;

  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }

  void Hit() { received.push_back("Hit"); }
  void Say(std::string text) { received.push_back("Say " + text); }
  void SetCount(int value) { received.push_back("SetCount " + std::to_string(value)); }
  void SetSpeed(float value) { received.push_back("SetSpeed " + std::to_string(value)); }
  void SetFlag(bool value) { received.push_back(std::string("SetFlag ") + (value ? "true" : "false")); }
  void Link(GameObject* object) { received.push_back("Link " + (object ? object->name() : std::string("null"))); }

 protected:
  void Note(const char* step) { StepLog().push_back(label + "." + step); }
};

class SceneShooter : public SceneProbe {
 public:
  int rounds = 30;
};

/// A component with nothing to read, one per object, for references that ask for the wrong type.
class SceneMarker : public Component {};

}  // namespace engine::scenetest
