/*
 * Grows the bar while a zone keeps isBeingFilled set, then completes the fill in one of two ways.
 * The first planting fill arms the bomb through the LevelManager; other fills raise flagFilled and
 * may set FlagCaptured. Both ways switch the bar's object off, and OnDisable then empties the bar
 * and arms the event for the next visit. The subscriber list is static and outlives any one bar,
 * so whoever subscribes must also unsubscribe.
 */
#include "game/objectives/FlagFiller.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/hud/MessageManager.h"
#include "game/mission/GameManager.h"
#include "game/mission/LevelManager.h"
#include "game/state/CrossSceneState.h"

namespace game {

SP_CROSS_SCENE_STATE(FlagFiller) { FlagFiller::instance = nullptr; }

SP_REGISTER_COMPONENT(FlagFiller) {
  type.Field("Filler", &FlagFiller::Filler);
  type.Field("Computer", &FlagFiller::Computer);
  type.Field("Flag", &FlagFiller::Flag);
  type.Field("MessageText", &FlagFiller::MessageText);
  type.Field("isBeingFilled", &FlagFiller::isBeingFilled);
  type.Field("isFlag", &FlagFiller::isFlag);
  type.Field("isComputer", &FlagFiller::isComputer);
  type.Field("isDisposingBomb", &FlagFiller::isDisposingBomb);
  type.Field("isPlantingBomb", &FlagFiller::isPlantingBomb);
  type.Field("CompleteLevelOnFill", &FlagFiller::CompleteLevelOnFill);
  type.Method("UpdateStatus", &FlagFiller::UpdateStatus);
}

// --- The event -----------------------------------------------------------------------------------

std::vector<FlagFiller::Subscription>& FlagFiller::Subscribers() {
  static std::vector<Subscription> subscribers;
  return subscribers;
}

int FlagFiller::AddFlagFilled(FlagFilled handler) {
  // Numbers start at 1, so 0 can stand for no subscription; removing 0 matches nothing.
  static int nextId = 1;
  Subscribers().push_back({nextId, std::move(handler)});
  return nextId++;
}

void FlagFiller::RemoveFlagFilled(int subscription) {
  std::erase_if(Subscribers(), [subscription](const Subscription& entry) { return entry.id == subscription; });
}

size_t FlagFiller::flagFilledSubscriberCount() { return Subscribers().size(); }

void FlagFiller::RaiseFlagFilled() {
  // A handler may unsubscribe itself or others; each runs once, in subscription order.
  std::vector<Subscription> handlers = Subscribers();
  // Walking the copy keeps the loop valid when a handler changes the live list. A handler removed
  // by an earlier one is skipped, and one added during the raise waits for the next.
  for (const Subscription& entry : handlers) {
    bool stillSubscribed = std::any_of(Subscribers().begin(), Subscribers().end(),
                                       [&](const Subscription& live) { return live.id == entry.id; });
    if (stillSubscribed) entry.handler();
  }
}

// --- The bar ---------------------------------------------------------------------------------------

void FlagFiller::Awake() {
  instance = this;
  if (engine::Image* bar = Filler.get()) bar->SetFillAmount(0);
  FillEvent = true;
}

void FlagFiller::OnDisable() {
  if (engine::Image* bar = Filler.get()) bar->SetFillAmount(0);
  FillEvent = true;
}

float FlagFiller::fillAmount() const {
  const engine::Image* bar = Filler.get();
  return bar != nullptr ? bar->fillAmount() : 0.0f;
}

void FlagFiller::UpdateStatus(const std::string& Message) {
  // A bar may do without icons; the caption and the fill are what matter.
  auto show = [](const engine::Ref<engine::GameObject>& icon, bool shown) {
    if (engine::GameObject* object = icon.get()) object->SetActive(shown);
  };
  // The kind flags are tested one after another, so a later match overrides an earlier one; with
  // none set, the icons stay as they were.
  if (isFlag) {
    show(Flag, true);
    show(Computer, false);
  }
  if (isComputer) {
    show(Flag, false);
    show(Computer, true);
  }
  if (isDisposingBomb || isPlantingBomb) {
    show(Flag, false);
    show(Computer, false);
  }
  if (engine::Text* caption = MessageText.get()) {
    // Zones call this every physics step, so the caption is written only when it differs.
    if (caption->text != Message) caption->text = Message;
  }
}

void FlagFiller::Update() {
  if (!isBeingFilled) return;
  engine::Image& bar = *Filler;
  // From empty, 0.95 is reached after about 9.5 s of game time; a paused game adds nothing.
  if (bar.fillAmount() <= kGrowsUpTo) bar.SetFillAmount(bar.fillAmount() + engine::Time::deltaTime() * kFillPerSecond);

  // checkOnce is never reset, so this branch runs once in the bar's life; a later planting fill
  // takes the event path below.
  if (!CompleteLevelOnFill && !checkOnce && bar.fillAmount() >= kFullAt && isPlantingBomb) {
    ++completedFills_;
    GameManager::Instance->LevelManagerObj->ActivateBombOnFill();
    gameObject().SetActive(false);  // empties the bar, so no event follows
    checkOnce = true;
  }

  if (bar.fillAmount() >= kFullAt && FillEvent) {
    ++completedFills_;
    RaiseFlagFilled();
    // Must come before switching off, because OnDisable sets FillEvent again; in the reverse order
    // the event would be left disarmed.
    FillEvent = false;
    gameObject().SetActive(false);  // empties the bar and arms the event again
    GameManager& mission = *GameManager::Instance;
    // A mission already captured is left as it is, so the disposal message appears only for the
    // fill that sets the flag.
    if (CompleteLevelOnFill && !mission.FlagCaptured) {
      mission.FlagCaptured = true;
      if (isDisposingBomb) {
        if (MessageManager* messages = MessageManager::instance.get()) messages->Message("Bomb Disposed!");
      }
    }
  }
}

}  // namespace game
