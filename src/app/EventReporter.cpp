#include "app/EventReporter.h"

#include <algorithm>
#include <cstdio>

#include "adnet/HouseAds.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

namespace app {

namespace {

// Panels are the children of a canvas; their children are what panels hold (a HUD's
// pop-ups, a menu's boxes). Deeper than that is a panel's own content.
constexpr int kWatchedDepth = 2;

std::string PathOf(const engine::GameObject& object) {
  std::string path = object.name();
  for (engine::Transform* parent = object.transform().parent(); parent != nullptr; parent = parent->parent())
    path = parent->gameObject().name() + "/" + path;
  return path;
}

std::string Describe(const engine::GameObject& object) {
  std::string line = PathOf(object);
  if (auto* text = object.GetComponentInChildren<engine::Text>(); text != nullptr && !text->text.empty()) {
    std::string shown = text->text;
    std::replace(shown.begin(), shown.end(), '\n', ' ');
    if (shown.size() > 80) shown = shown.substr(0, 77) + "...";
    line += " \"" + shown + "\"";
  }
  return line;
}

void Collect(engine::GameObject& object, int depth, std::vector<engine::GameObject*>& out) {
  if (depth > 0) out.push_back(&object);
  if (depth == kWatchedDepth) return;
  engine::Transform& transform = object.transform();
  for (size_t i = 0; i < transform.childCount(); ++i) Collect(transform.GetChild(i).gameObject(), depth + 1, out);
}

}  // namespace

void EventReporter::Snapshot(bool report) {
  std::vector<engine::GameObject*> now;
  // Root canvases only: a nested canvas is part of its root's tree. The roots are looked
  // at, not the whole scene, since this runs after every frame.
  for (engine::Scene* scene : {&runtime_.activeScene(), &runtime_.keptScene()})
    for (engine::GameObject* root : scene->rootObjects())
      if (root->GetComponent<engine::Canvas>() != nullptr) Collect(*root, 0, now);
  std::vector<Watched> next;
  next.reserve(now.size());
  // A panel shown or hidden takes what is on it along: only the panel is told.
  std::vector<const engine::GameObject*> changed;
  auto parentChanged = [&changed](const engine::GameObject& object) {
    engine::Transform* parent = object.transform().parent();
    return parent != nullptr && std::find(changed.begin(), changed.end(), &parent->gameObject()) != changed.end();
  };
  for (engine::GameObject* object : now) {
    bool active = object->activeInHierarchy();
    auto known = std::find_if(watched_.begin(), watched_.end(), [object](const Watched& w) { return w.object.get() == object; });
    bool isNew = known == watched_.end();
    if (report && (isNew ? active : known->active != active)) {
      if (!parentChanged(*object)) Emit((active ? "shown " : "hidden ") + (active ? Describe(*object) : PathOf(*object)));
      changed.push_back(object);
    }
    next.push_back({object, active});
  }
  watched_ = std::move(next);
}

void EventReporter::Observe() {
  const std::vector<engine::GameObject*>& roots = runtime_.activeScene().rootObjects();
  engine::GameObject* first = roots.empty() ? nullptr : roots.front();
  double loadTime = runtime_.time().sceneLoadTime;
  bool loaded = runtime_.activeScene().name() != sceneName_ || loadTime != sceneLoadTime_ || (first != nullptr && firstRoot_.get() != first);
  if (loaded) {
    sceneName_ = runtime_.activeScene().name();
    sceneLoadTime_ = loadTime;
    firstRoot_ = first;
    Emit("scene " + sceneName_ + " loaded");
    // What the file shows is the starting point; from here on every change is told.
    Snapshot(false);
  } else {
    Snapshot(true);
  }
  double scale = runtime_.time().timeScale;
  if (scale != timeScale_) {
    char text[64];
    std::snprintf(text, sizeof text, "time scale %g", scale);
    Emit(text);
    timeScale_ = scale;
  }
  if (ads_ != nullptr) {
    const auto& overlay = ads_->overlay();
    if (overlay.has_value() != overlayShown_) {
      overlayShown_ = overlay.has_value();
      if (overlay) Emit(std::string("advert shown (") + adnet::AdKindName(overlay->kind) + ") \"" + overlay->title + "\"");
      else Emit("advert closed");
    }
  }
  const auto& urls = runtime_.application().openedUrls;
  for (; urlsSeen_ < urls.size(); ++urlsSeen_) Emit("opened " + urls[urlsSeen_]);
  if (runtime_.application().quitRequested && !quitSeen_) {
    quitSeen_ = true;
    Emit("quit requested");
  }
}

}  // namespace app
