#include "game/state/CrossSceneState.h"

#include <vector>

namespace game {

namespace {

// A function-local list: the registrations run as static initialisers of other files.
std::vector<void (*)()>& Resets() {
  static std::vector<void (*)()> resets;
  return resets;
}

}  // namespace

void CrossSceneState::Reset() {
  for (void (*reset)() : Resets()) reset();
}

bool CrossSceneState::Register(void (*reset)()) {
  Resets().push_back(reset);
  return true;
}

}  // namespace game
