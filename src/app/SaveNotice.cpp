/*
 * Polls the preference store on each update and puts up a notice the first time a save problem is
 * reported. Install makes the kept object that carries the component; Update calls Show once and
 * later hides the strip. Show builds a canvas, a strip and a label beneath the component's own
 * object. Since said_ is never reset, a later problem brings no second notice.
 */
#include "app/SaveNotice.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace app {

void SaveNotice::Install(engine::Runtime& runtime) {
  engine::GameObject& holder = runtime.CreateObject("SaveNotice");
  holder.AddComponent<SaveNotice>();
  runtime.DontDestroyOnLoad(holder);
}

void SaveNotice::Update() {
  engine::Runtime& runtime = gameObject().runtime();
  if (!said_ && !runtime.prefs().saveProblem().empty()) Show();
  // strip_ is empty until Show has run, and the activeSelf test keeps a hidden strip from being
  // switched off again. A strip shown at 12.5 goes on the first update at 20.5 or later.
  if (strip_ && strip_->activeSelf() && runtime.time().unscaledTime - shownAt_ >= kShownSeconds) strip_->SetActive(false);
}

void SaveNotice::Show() {
  said_ = true;
  engine::Runtime& runtime = gameObject().runtime();
  shownAt_ = runtime.time().unscaledTime;
  engine::GameObject& canvasObject = runtime.CreateObject("Canvas", &transform());
  auto* canvas = canvasObject.AddComponent<engine::Canvas>();
  canvas->sortingOrder = 1000;  // above the game's own canvases
  canvas->scaleMode = engine::CanvasScaleMode::ScaleWithScreenSize;
  canvas->referenceResolution = {1280, 720};
  canvas->matchWidthOrHeight = 0.5f;

  engine::GameObject& strip = runtime.CreateObject("Strip", &canvasObject.transform());
  auto& stripRect = engine::RectTransform::Of(strip);
  // Low in the middle, clear of the menus' top bars and the level's counters.
  stripRect.anchorMin = {0.27f, 0};
  stripRect.anchorMax = {0.73f, 0};
  stripRect.pivot = {0.5f, 0};
  stripRect.anchoredPosition = {0, 18};
  // The width comes from the anchors alone, 0.73 - 0.27 = 46% of the canvas; the height is a fixed
  // 44 units, starting 18 above the bottom edge.
  stripRect.sizeDelta = {0, 44};
  auto* background = strip.AddComponent<engine::Image>();
  background->sprite = "UISprite";
  background->color = engine::Color(0.55f, 0.1f, 0.08f, 0.9f);
  background->raycastTarget = false;  // never in the way of a press

  engine::GameObject& label = runtime.CreateObject("Text", &strip.transform());
  auto& labelRect = engine::RectTransform::Of(label);
  labelRect.anchorMin = {0, 0};
  labelRect.anchorMax = {1, 1};
  // The label stretches with the strip but stays 24 units narrower, which leaves a margin for the
  // text.
  labelRect.sizeDelta = {-24, 0};
  auto* text = label.AddComponent<engine::Text>();
  text->text = kText;
  text->fontSize = 18;
  text->alignment = engine::TextAnchor::MiddleCenter;
  text->color = engine::Color::White();
  text->raycastTarget = false;
  strip_ = &strip;
}

SP_REGISTER_COMPONENT(SaveNotice) {}

}  // namespace app
