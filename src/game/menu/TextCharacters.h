// The characters of a text, for the menu's typewriters: each character is one UTF-8
// sequence, so a description with accents never shows half a character while typing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace game {

class TextCharacters {
 public:
  /// The typewriters add a character every this many seconds of game time.
  static constexpr float TypeIntervalSeconds = 0.1f;

  /// Splits text into its characters (code points). A byte that starts no valid sequence
  /// is kept as a character of its own, so nothing of the text is lost.
  static std::vector<std::string> Split(std::string_view text);
};

}  // namespace game
