/*
 * Turns a difficulty name into factors on one enemy's fields. Current asks Source for the name on
 * each call, so a changed setting counts from the next level that is built.
 */
#include "game/mission/Difficulty.h"

#include "kit/EnemyAI.h"

namespace game {

namespace {

// A factor of 1 would change nothing. Reaction is a time, so there a larger factor makes the enemy
// easier.
struct Scale {
  float accuracy, damage, reaction, aggression;
};

// Easy forgives a mistake or two; hard punishes standing in the open.
constexpr Scale kEasy{0.6f, 0.5f, 1.5f, 0.6f};
constexpr Scale kHard{1.2f, 1.3f, 0.75f, 1.3f};

}  // namespace

Difficulty::Level Difficulty::FromName(std::string_view name) {
  if (name == "easy") return Level::Easy;
  if (name == "hard") return Level::Hard;
  return Level::Normal;
}

const char* Difficulty::Name(Level level) {
  switch (level) {
    case Level::Easy: return "easy";
    case Level::Hard: return "hard";
    case Level::Normal: break;
  }
  return "normal";
}

// Returned by reference so that the game can assign the reader.
std::function<std::string()>& Difficulty::Source() {
  static std::function<std::string()> source;
  return source;
}

Difficulty::Level Difficulty::Current() {
  const auto& source = Source();
  return source ? FromName(source()) : Level::Normal;
}

// Multiplies what the fields already hold, so a second call on one enemy would compound. A
// reactionSeconds of 0.4 becomes 0.6 on easy and 0.3 on hard.
void Difficulty::Apply(Level level, kit::EnemyAI& enemy) {
  if (level == Level::Normal) return;
  const Scale& scale = level == Level::Easy ? kEasy : kHard;
  enemy.accuracy *= scale.accuracy;
  enemy.shotDamage *= scale.damage;
  enemy.meleeDamage *= scale.damage;
  enemy.reactionSeconds *= scale.reaction;
  enemy.aggression *= scale.aggression;
}

}  // namespace game
