// The player's choice of difficulty, easy, normal or hard, and what it does to a level's
// enemies: it scales the mission table's own curve (their accuracy, damage, reaction
// time and aggression), so mission 29 on easy is still harder than mission 2.
//
// The choice is read through Source(): the settings store's "difficulty" choice once the
// game sets it, the command line's --difficulty for a headless run; normal otherwise.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace kit {
class EnemyAI;
}

namespace game {

class Difficulty {
 public:
  enum class Level { Easy, Normal, Hard };

  /// "easy", "normal" or "hard"; anything else reads as normal.
  static Level FromName(std::string_view name);
  static const char* Name(Level level);
  /// Where the current choice is read from; empty reads normal.
  static std::function<std::string()>& Source();
  static Level Current();

  /// Scales the enemy's fighting fields for level (normal leaves them as they are).
  static void Apply(Level level, kit::EnemyAI& enemy);
};

}  // namespace game
