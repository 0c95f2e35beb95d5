// Puts a level's on-screen controls where the player's touch layout says: each control's
// place, size and opacity, and for a left-handed player everything mirrored across the
// screen (the move stick on the right, fire on the left). It sits on the object that holds
// the controls, in every level and in the menu's preview, applies the layout when it
// wakes and again whenever the layout changes, and keeps each control's own place as the
// default that a reset returns to.
#pragma once

#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Graphic;
}  // namespace engine

namespace game {

class TouchLayout : public engine::Component {
 public:
  // --- Scene fields ----------------------------------------------------------------------------
  /// The controls a player may move, size and fade; the layout names them by object name.
  std::vector<engine::Ref<engine::GameObject>> Controls;
  /// Moved to the other side for a left-handed player but not edited (the look pad).
  std::vector<engine::Ref<engine::GameObject>> MirrorOnly;

  /// A control as the layout puts it.
  struct Placement {
    glm::vec2 position{0};
    float scale = 1;
    float opacity = 1;
  };

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  /// Applies a layout (a touch layout setting's value) now.
  void Apply(const nlohmann::json& layout);
  /// Where the layout puts a control (unmirrored), its defaults filled in.
  Placement PlacementOf(const nlohmann::json& layout, const std::string& control) const;
  /// The control's place in the scene before any layout.
  glm::vec2 DefaultPosition(const std::string& control) const;
  bool leftHanded() const { return leftHanded_; }

 private:
  struct Original {
    engine::GameObject* object = nullptr;
    glm::vec2 position{0};
    bool editable = true;
    /// Every graphic under the control and its own alpha, which opacity scales.
    std::vector<std::pair<engine::Ref<engine::Graphic>, float>> alphas;
  };
  const Original* Find(const std::string& control) const;

  std::vector<Original> originals_;
  bool leftHanded_ = false;
  int listener_ = 0;
};

}  // namespace game
