/*
 * Covers the screen with a colour that deepens over a set time, holds, then destroys its own
 * object. Show() makes a new overlay from the template, or a plain one if that fails, and Begin()
 * starts its clock; Update() advances it and Apply() writes the resulting tint to the image.
 */
#include "kit/ScreenFade.h"

#include "engine/core/Mathf.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace kit {

SP_REGISTER_COMPONENT(ScreenFade) {
  type.Field("image", &ScreenFade::image);
  type.Field("colour", &ScreenFade::colour);
  type.Field("seconds", &ScreenFade::seconds);
}

namespace {

// Used when a scene gives the player no template: a canvas just under the HUD's default
// order, so the result panels drawn over a black screen stay visible and usable.
engine::GameObject& BuildPlainOverlay() {
  engine::GameObject& root = engine::Runtime::Current().CreateDetachedObject("ScreenFade");
  engine::Canvas& canvas = *root.AddComponent<engine::Canvas>();
  canvas.sortingOrder = -1;
  engine::Image& image = *root.AddComponent<engine::Image>();
  // Lets clicks through to the widgets while the overlay covers them.
  image.raycastTarget = false;
  engine::RectTransform& rect = engine::RectTransform::Of(root);
  // Anchored to opposite corners with no extra size, the image fills its parent at any resolution.
  rect.SetAnchors({0, 0}, {1, 1});
  rect.sizeDelta = {0, 0};
  root.AddComponent<ScreenFade>();
  return root;
}

}  // namespace

ScreenFade& ScreenFade::Show(const engine::PrefabRef& fadeTemplate, engine::Color colour, float seconds) {
  engine::Runtime& runtime = engine::Runtime::Current();
  ScreenFade* fade = nullptr;
  if (const engine::Prefab* prefab = fadeTemplate.get()) {
    engine::GameObject& copy = engine::Instantiate(*prefab);
    fade = copy.GetComponentInChildren<ScreenFade>(true);
    if (fade == nullptr) {
      engine::Log::Warning("fade template \"" + prefab->name() + "\" has no ScreenFade; a plain overlay is used");
      runtime.Destroy(copy);
    }
  }
  if (fade == nullptr) {
    engine::GameObject& root = BuildPlainOverlay();
    runtime.PlaceDetached(root);
    fade = root.GetComponent<ScreenFade>();
  }
  fade->Begin(colour, seconds);
  return *fade;
}

void ScreenFade::Awake() {
  if (!image) image = GetComponentInChildren<engine::Image>(true);
  Apply();
}

void ScreenFade::Begin(engine::Color fadeColour, float fadeSeconds) {
  colour = fadeColour;
  seconds = fadeSeconds;
  elapsed_ = 0;
  Apply();
}

// Half a second into a two-second fade gives 0.25; a length of zero is opaque at once and avoids
// the division.
float ScreenFade::opacity() const { return seconds > 0 ? engine::Mathf::Clamp01(elapsed_ / seconds) : 1.0f; }

void ScreenFade::Update() {
  elapsed_ += engine::Time::deltaTime();
  Apply();
  // The object goes away after the hold, so the reference Show() returned must not be used beyond
  // that.
  if (elapsed_ >= seconds + kHoldSeconds) engine::Runtime::Current().Destroy(gameObject());
}

void ScreenFade::Apply() {
  if (engine::Image* overlay = image.get()) {
    engine::Color shown = colour;
    // The colour's own alpha is the ceiling, so a half-transparent colour never becomes solid.
    shown.a = colour.a * opacity();
    overlay->color = shown;
  }
}

}  // namespace kit
