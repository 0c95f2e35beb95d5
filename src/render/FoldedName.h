// Names as the front end matches them, without regard to case, spaces or punctuation:
// "shot_pistol", "Shot Pistol" and "ShotPistol" are one name.
#pragma once

#include <cctype>
#include <string>
#include <string_view>

namespace render {

/// name's letters and digits in lower case.
inline std::string FoldName(std::string_view name) {
  std::string folded;
  for (char c : name)
    if (std::isalnum(static_cast<unsigned char>(c))) folded += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return folded;
}

}  // namespace render
