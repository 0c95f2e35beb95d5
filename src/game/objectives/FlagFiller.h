// The one progress bar of a level: shown while the player stands in a zone, it carries
// the zone's caption and icon and fills by a tenth per second of game time. At 0.95 the
// fill is complete: a planting fill arms the level's planted bomb; any other raises
// flagFilled and, when it completes the objective, sets the mission's FlagCaptured.
// Switching the bar off empties it, so progress is never kept between visits.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class FlagFiller : public engine::Component {
 public:
  /// Share of the bar filled per second of game time.
  static constexpr float kFillPerSecond = 0.1f;
  /// A fill at or above this is complete.
  static constexpr float kFullAt = 0.95f;
  /// The fill grows only while at or below this.
  static constexpr float kGrowsUpTo = 0.99f;

  /// The bar of the current level scene; set when the bar first wakes.
  static inline engine::Ref<FlagFiller> instance;

  // --- The flagFilled event (process-wide) ---------------------------------------------------
  using FlagFilled = std::function<void()>;
  /// Subscribes a handler; the returned number unsubscribes it.
  static int AddFlagFilled(FlagFilled handler);
  static void RemoveFlagFilled(int subscription);
  static size_t flagFilledSubscriberCount();

  // --- Operations ------------------------------------------------------------------------------
  /// Shows the icon of the zone kind set in the kind flags, then the caption.
  void UpdateStatus(const std::string& Message);
  /// The bar's progress, 0 to 1.
  float fillAmount() const;
  /// Fills that reached kFullAt since the bar woke (planting ones too), for the bar's sound.
  int completedFills() const { return completedFills_; }

  void Awake() override;
  void OnDisable() override;
  void Update() override;

  // --- Fields ----------------------------------------------------------------------------------
  engine::Ref<engine::Image> Filler;
  engine::Ref<engine::GameObject> Computer;
  engine::Ref<engine::GameObject> Flag;
  engine::Ref<engine::Text> MessageText;
  bool isBeingFilled = false;
  // Kind of the zone being filled, written by the zone every physics step.
  bool isFlag = false;
  bool isComputer = false;
  bool isDisposingBomb = false;
  bool isPlantingBomb = false;
  /// A full bar completes the objective; false only for a planting zone.
  bool CompleteLevelOnFill = false;

 private:
  struct Subscription {
    int id;
    FlagFilled handler;
  };
  static std::vector<Subscription>& Subscribers();
  static void RaiseFlagFilled();

  bool checkOnce = false;  // a planting fill has armed the bomb
  int completedFills_ = 0;
  bool FillEvent = false;  // the event is armed
};

}  // namespace game
