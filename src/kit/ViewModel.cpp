#include "kit/ViewModel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/core/Runtime.h"
#include "engine/media/Animator.h"
#include "engine/media/MeshRenderer.h"
#include "engine/media/ModelRenderer.h"
#include "kit/Player.h"
#include "kit/PlayerInput.h"
#include "kit/PlayerSettings.h"
#include "kit/Weapon.h"
#include "kit/WeaponSet.h"

namespace kit {

SP_REGISTER_COMPONENT(ViewModel) {
  type.Field("sway", &ViewModel::sway);
  type.Field("maximumSway", &ViewModel::maximumSway);
  type.Field("bob", &ViewModel::bob);
  type.Field("kickBack", &ViewModel::kickBack);
  type.Field("kickPitch", &ViewModel::kickPitch);
  type.Field("kickRecovery", &ViewModel::kickRecovery);
  type.SinglePerObject();
}

namespace {

// Up and back down over a stretch of 0..1, eased at both ends: a reload's dip.
float Bump(float share) { return std::sin(engine::Mathf::PI * std::clamp(share, 0.0f, 1.0f)); }

float SmoothStep(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

}  // namespace

void ViewModel::Awake() {
  player_ = gameObject().GetComponentInParent<Player>();
  weapons_ = GetComponent<WeaponSet>();
}

void ViewModel::Show(Weapon& weapon, bool shown) {
  // Only on a switch or a scope's change: the look-up may allocate, the frame does not.
  posed_ = &weapon;
  for (engine::MeshRenderer* mesh : weapon.gameObject().GetComponentsInChildren<engine::MeshRenderer>(true))
    mesh->SetEnabled(shown);
  for (engine::ModelRenderer* model : weapon.gameObject().GetComponentsInChildren<engine::ModelRenderer>(true))
    model->SetEnabled(shown);
}

ViewModel::Clips ViewModel::PlayClips(const Weapon& weapon, bool drawn, float shake) {
  Clips has;
  if (clips_ == nullptr) return has;
  has = {clips_->FindState("Draw") != nullptr, clips_->FindState("Fire") != nullptr, clips_->FindState("Reload") != nullptr};
  bool reloading = weapon.reloadProgress() > 0;
  if (drawn && has.draw) {
    clips_->speed = 1;
    clips_->Play("Draw");
  } else if (reloading && !reloadShown_ && has.reload) {
    // The clip stretched or squeezed to the weapon's reload.
    clips_->speed = clips_->FindState("Reload")->length / std::max(weapon.reloadTime, 0.01f);
    clips_->Play("Reload");
  } else if (weapon.shooting && has.fire && (weapon.isMelee() || shake > 0)) {
    clips_->speed = 1;
    clips_->Play("Fire");
  }
  reloadShown_ = reloading;
  return has;
}

void ViewModel::LateUpdate() {
  float dt = engine::Time::deltaTime();
  Weapon* weapon = weapons_ != nullptr ? weapons_->current() : nullptr;
  if (weapon == nullptr || player_ == nullptr || dt <= 0) return;
  bool drawn = weapon != posed_;
  if (drawn) {
    if (posed_ != nullptr && scopedIn_) Show(*posed_, true);
    Show(*weapon, true);
    clips_ = weapon->gameObject().GetComponentInChildren<engine::Animator>();
    reloadShown_ = false;
    aim_ = 0;
    kick_ = 0;
    scopedIn_ = false;
  }
  engine::Transform& held = weapon->gameObject().transform();
  if (&held == &transform()) return;  // a weapon on the set's own object has nothing to pose
  // The view's own kick is the aim's and stays; this one only shows it, so comfort settings may soften it.
  const PlayerSettings& settings = PlayerSettings::Get();
  float shake = settings.reducedMotion ? 0.0f : std::clamp(settings.screenShake, 0.0f, 1.0f);
  Clips clips = PlayClips(*weapon, drawn, shake);

  // Aiming: the sights come up over the weapon's aimSeconds, and go down as fast.
  float aimRate = 1 / std::max(weapon->aimSeconds, 0.01f);
  aim_ = engine::Mathf::MoveTowards(aim_, player_->zoomed ? 1.0f : 0.0f, aimRate * dt);
  float aimed = SmoothStep(aim_);
  float loose = 1 - 0.85f * aimed;  // aimed, the weapon steadies

  if (weapon->shooting) kick_ = std::min(kick_ + 1, 2.5f);
  kick_ *= std::exp(-kickRecovery * dt);

  glm::vec2 look = player_->input().look;
  glm::vec3 swayTarget(std::clamp(-look.x * sway, -maximumSway, maximumSway),
                       std::clamp(-look.y * sway, -maximumSway, maximumSway), 0);
  sway_ += (swayTarget - sway_) * std::min(1.0f, 10 * dt);

  glm::vec3 position(0);
  glm::vec3 degrees(0);
  if (engine::Transform* sight = weapon->sight.get()) {
    glm::vec3 point = held.InverseTransformPoint(sight->position());
    position += glm::vec3(-point.x, -point.y, 0) * aimed;
  }
  position += sway_ * loose;
  degrees += glm::vec3(sway_.y, -sway_.x, sway_.x) * 120.0f * loose;

  // The player's bob weight is nought when the settings turn the bob off.
  float phase = player_->bobPhase();
  position += glm::vec3(std::sin(phase) * bob, std::sin(2 * phase) * bob * 0.5f, 0) * player_->bobWeight() * loose;

  float kickScale = (weapon->scoped ? 0.6f : 1.0f) * shake;
  position.z -= kickBack * kick_ * (1 - 0.5f * aimed) * kickScale;
  degrees.x -= kickPitch * kick_ * (1 - 0.6f * aimed) * kickScale;

  if (float reload = weapon->reloadProgress(); reload > 0 && !clips.reload) {
    float dip = Bump(reload);
    position += glm::vec3(-0.03f, -0.12f, 0) * dip;
    degrees += glm::vec3(12, 0, 25) * dip;
  }
  if (float draw = weapon->drawProgress(); draw > 0 && !clips.draw) {
    float away = (1 - draw) * (1 - draw);
    position.y -= 0.25f * away;
    degrees.x += 35 * away;
  }
  if (float swing = weapon->swingProgress(); swing > 0 && !clips.fire) {
    float arc = Bump(swing);
    position += glm::vec3(-0.1f, 0.02f, 0.12f) * arc;
    degrees += glm::vec3(10, -40, -20) * arc;
  }

  offset_ = position;
  angles_ = degrees;
  held.SetLocalPosition(position);
  held.SetLocalEulerAngles(degrees);

  bool scoped = weapon->scoped && aim_ >= 0.95f;
  if (scoped != scopedIn_) Show(*weapon, !scoped);
  scopedIn_ = scoped;
}

}  // namespace kit
