/*
 * Polls the player's last damage time and turns each new hit into a timed slot holding the
 * attacker's position. Slots and Arrows share an index, so a slot drives the image at its own
 * place in the list. Each frame the live slots are aged, and their bearings are worked out afresh
 * from the camera, or from the player when there is no camera.
 */
#include "game/hud/DamageIndicator.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Mathf.h"
#include "engine/core/Runtime.h"
#include "engine/media/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "kit/Player.h"

namespace game {

SP_REGISTER_COMPONENT(DamageIndicator) {
  type.Field("Player", &DamageIndicator::Player);
  type.Field("Arrows", &DamageIndicator::Arrows);
  type.Field("Radius", &DamageIndicator::Radius);
}

void DamageIndicator::Awake() {
  // One slot for each arrow, sized once here; LateUpdate indexes Arrows by slot, so the list must
  // not shrink afterwards.
  slots_.resize(Arrows.size());
  for (auto& arrow : Arrows)
    if (arrow) arrow->gameObject().SetActive(false);
}

DamageIndicator::Shown DamageIndicator::shown(size_t slot) const {
  if (slot >= slots_.size() || slots_[slot].left <= 0) return {};
  // Full strength for the first 0.75 s, then a linear fade: with 0.375 s left, alpha is 0.5. The
  // image itself is drawn at 0.9 of this.
  return {true, slots_[slot].degrees, std::min(1.0f, slots_[slot].left / (kShowSeconds * 0.5f))};
}

void DamageIndicator::LateUpdate() {
  kit::Player* player = Player.get();
  if (player == nullptr || slots_.empty()) return;
  // A changed time marks a new hit, so several hits between two frames give one arrow.
  if (player->lastDamageTime() != seenDamageAt_ && player->lastDamageTime() >= 0) {
    seenDamageAt_ = player->lastDamageTime();
    // A hit from where an arrow already points renews it; another side takes the next.
    size_t slot = slots_.size();
    for (size_t i = 0; i < slots_.size(); ++i)
      if (slots_[i].left > 0 && glm::distance(slots_[i].from, player->lastDamageFrom()) < 2) slot = i;
    if (slot == slots_.size()) {
      slot = next_;
      // Slots are handed out in turn, even over one still showing: with three arrows the order is
      // 0, 1, 2, 0.
      next_ = (next_ + 1) % slots_.size();
    }
    slots_[slot].from = player->lastDamageFrom();
    slots_[slot].left = kShowSeconds;
  }
  const engine::Camera* camera = player->camera.get();
  const engine::Transform& eye = camera != nullptr ? camera->transform() : player->transform();
  glm::vec3 forward = eye.forward(), right = eye.right();
  // Height is left out of the bearing, so an attacker on a roof straight ahead still reads as 0
  // degrees.
  forward.y = right.y = 0;
  // Unscaled time lets the arrows fade at the same pace while game time is slowed or stopped.
  float dt = engine::Time::unscaledDeltaTime();
  for (size_t i = 0; i < slots_.size(); ++i) {
    Slot& slot = slots_[i];
    engine::Image* arrow = Arrows[i].get();
    if (arrow == nullptr) continue;
    if (slot.left <= 0) continue;
    slot.left -= dt;
    if (slot.left <= 0) {
      arrow->gameObject().SetActive(false);
      continue;
    }
    glm::vec3 to = slot.from - eye.position();
    to.y = 0;
    // Clockwise from straight ahead, as the player would turn to face it.
    slot.degrees = std::atan2(glm::dot(to, right), glm::dot(to, forward)) * engine::Mathf::Rad2Deg;
    float radians = slot.degrees * engine::Mathf::Deg2Rad;
    arrow->gameObject().SetActive(true);
    auto& place = engine::RectTransform::Of(arrow->gameObject());
    // Sine goes to x and cosine to y because 0 degrees is up: a hit from the right, at 90, lands
    // at (170, 0) with the default radius.
    place.anchoredPosition = {std::sin(radians) * Radius, std::cos(radians) * Radius};
    // UI turns run anticlockwise; the arrow's tip points up the screen unturned.
    arrow->transform().SetLocalEulerAngles({0, 0, -slot.degrees});
    arrow->color.a = std::min(1.0f, slot.left / (kShowSeconds * 0.5f)) * 0.9f;
  }
}

}  // namespace game
