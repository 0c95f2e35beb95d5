/*
 * Keeps the text on its own object at the current step's line, writing only when the step changes.
 */
#include "game/tutorial/TutorialPrompt.h"

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/tutorial/TutorialManager.h"

namespace game {

SP_REGISTER_COMPONENT(TutorialPrompt) {
  type.Field("Tutorial", &TutorialPrompt::Tutorial);
  type.Field("Prompts", &TutorialPrompt::Prompts);
}

void TutorialPrompt::Update() {
  const TutorialManager* tutorial = Tutorial.get();
  auto* text = GetComponent<engine::Text>();
  if (tutorial == nullptr || text == nullptr || tutorial->Current == step_) return;
  // Recorded only once both tutorial and text are found, so one that turns up late still gets its
  // line.
  step_ = tutorial->Current;
  text->text = step_ >= 0 && step_ < static_cast<int>(Prompts.size()) ? Prompts[static_cast<size_t>(step_)] : "";
}

}  // namespace game
