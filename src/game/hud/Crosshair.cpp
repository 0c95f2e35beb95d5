#include "game/hud/Crosshair.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/core/Mathf.h"
#include "engine/core/Runtime.h"
#include "engine/input/Screen.h"
#include "engine/media/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "kit/Player.h"
#include "kit/PlayerSettings.h"
#include "kit/Reticle.h"
#include "kit/Walker.h"
#include "kit/Weapon.h"

namespace game {

namespace {

// The colours the settings name; an unknown name keeps the crosshair's own.
const engine::Color* NamedColour(const std::string& name) {
  static const std::pair<const char*, engine::Color> kColours[] = {
      {"green", {0.3f, 1, 0.35f, 0.9f}}, {"red", {1, 0.3f, 0.25f, 0.9f}}, {"yellow", {1, 0.9f, 0.2f, 0.9f}},
      {"cyan", {0.3f, 0.95f, 1, 0.9f}},  {"magenta", {1, 0.35f, 0.95f, 0.9f}}};
  for (const auto& [known, colour] : kColours)
    if (name == known) return &colour;
  return nullptr;
}

}  // namespace

SP_REGISTER_COMPONENT(Crosshair) {
  type.Field("Player", &Crosshair::Player);
  type.Field("Strokes", &Crosshair::Strokes);
  type.Field("Dot", &Crosshair::Dot);
  type.Field("Ring", &Crosshair::Ring);
  type.Field("MinimumGap", &Crosshair::MinimumGap);
  type.Field("Color", &Crosshair::Color);
  type.Field("FocusColor", &Crosshair::FocusColor);
}

void Crosshair::Awake() {
  auto keepImage = [this](const engine::Ref<engine::RectTransform>& part) {
    if (auto* image = part ? part->gameObject().GetComponent<engine::Image>() : nullptr) images_.push_back(image);
  };
  for (auto& stroke : Strokes) keepImage(stroke);
  keepImage(Dot);
  keepImage(Ring);
  gap_ = MinimumGap;
  self_ = GetComponent<engine::RectTransform>();
}

void Crosshair::LateUpdate() {
  kit::Player* player = Player.get();
  if (player == nullptr) return;
  kit::Weapon* weapon = player->weapon();
  bool lowered = player->walker() != nullptr && player->walker()->hideWeapon;
  const kit::PlayerSettings& settings = kit::PlayerSettings::Get();
  bool shown = !player->dead() && !player->zoomed && !lowered && weapon != nullptr && !weapon->emptyHands &&
               settings.crosshair != "none";
  // Any other name than these two draws the strokes, as the default does.
  std::string shape = !shown ? "" : settings.crosshair == "dot" || settings.crosshair == "circle" ? settings.crosshair : "cross";
  if (shape != shape_) {
    for (auto& stroke : Strokes)
      if (stroke) stroke->gameObject().SetActive(shape == "cross");
    if (Dot) Dot->gameObject().SetActive(shape == "dot");
    if (Ring) Ring->gameObject().SetActive(shape == "circle");
    shape_ = std::move(shape);
  }
  shown_ = shown;
  if (!shown) return;

  // The spread's half-angle as a distance on the canvas: what the camera's view makes of it.
  float target = MinimumGap;
  engine::Camera* camera = player->camera.get();
  if (weapon->isFirearm() && camera != nullptr && self_ != nullptr) {
    // The layout walks up to the canvas and allocates: taken again only when the window changes.
    glm::ivec2 screen(engine::Screen::width(), engine::Screen::height());
    if (screen != laidOutFor_) {
      // The screen's half height in the crosshair's own units, however large it is drawn.
      halfHeight_ = 0.5f * static_cast<float>(screen.y) / std::max(self_->layout().scale.y, 1e-6f);
      laidOutFor_ = screen;
    }
    float halfHeight = halfHeight_;
    float halfView = std::tan(camera->fieldOfView * 0.5f * engine::Mathf::Deg2Rad);
    target += std::tan(weapon->currentSpread() * engine::Mathf::Deg2Rad) / std::max(halfView, 1e-3f) * halfHeight;
  }
  // Quick to open with a shot, a little slower to close.
  float rate = target > gap_ ? 30.0f : 12.0f;
  gap_ += (target - gap_) * std::min(1.0f, rate * engine::Time::unscaledDeltaTime());

  if (engine::RectTransform* ring = Ring.get()) {
    float diameter = 2 * gap_ + 8;  // the ring's line lies just outside the gap, as the strokes' ends do
    ring->sizeDelta = {diameter, diameter};
  }
  static constexpr float kDirections[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
  for (size_t i = 0; i < Strokes.size() && i < 4; ++i) {
    if (engine::RectTransform* stroke = Strokes[i].get()) {
      float half = std::max(stroke->sizeDelta.x, stroke->sizeDelta.y) * 0.5f;
      stroke->anchoredPosition = {kDirections[i][0] * (gap_ + half), kDirections[i][1] * (gap_ + half)};
    }
  }
  kit::Reticle* reticle = player->reticle.get();
  const engine::Color* named = NamedColour(settings.crosshairColour);
  engine::Color colour = reticle != nullptr && reticle->focused ? FocusColor : named != nullptr ? *named : Color;
  for (engine::Image* image : images_) image->color = colour;
}

}  // namespace game
