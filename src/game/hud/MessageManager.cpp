#include "game/hud/MessageManager.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/state/CrossSceneState.h"

namespace game {

SP_CROSS_SCENE_STATE(MessageManager) { MessageManager::instance = nullptr; }

SP_REGISTER_COMPONENT(MessageManager) {
  type.Field("MessageChild", &MessageManager::MessageChild);
  type.Method("Message", &MessageManager::Message);
  type.NoFrameSteps();
}

void MessageManager::Awake() { instance = this; }

void MessageManager::Message(const std::string& text) {
  engine::GameObject& popup =
      engine::Instantiate(MessageChild, transform().position(), glm::quat(1, 0, 0, 0), transform().parent());
  // A UI copy is placed by its rectangle, which a new one takes from its template (the
  // canvas's centre, over the crosshair): it takes the spawner's place and size instead.
  if (const auto* spawner = GetComponent<engine::RectTransform>()) {
    engine::RectTransform& placed = engine::RectTransform::Of(popup);
    placed.SetAnchors(spawner->anchorMin, spawner->anchorMax);
    placed.pivot = spawner->pivot;
    placed.anchoredPosition = spawner->anchoredPosition;
    popup.transform().SetLocalScale(transform().localScale());
  }
  engine::Text* label = popup.GetComponent<engine::Text>();
  if (label == nullptr) {
    engine::Log::Warning("MessageManager: the pop-up template \"" + (*MessageChild).name() +
                         "\" has no Text on its root; \"" + text + "\" is not shown");
    return;
  }
  label->text = text;
}

}  // namespace game
