#include "game/menu/TextCharacters.h"

namespace game {

namespace {

// The length of the UTF-8 sequence that starts with lead, or 1 for a byte that starts none.
size_t SequenceLength(unsigned char lead) {
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  if (lead >= 0xE0) return lead <= 0xEF ? 3 : 1;
  if (lead >= 0xC2) return 2;
  return 1;
}

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

std::vector<std::string> TextCharacters::Split(std::string_view text) {
  std::vector<std::string> characters;
  characters.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    size_t length = SequenceLength(static_cast<unsigned char>(text[i]));
    if (i + length > text.size()) length = 1;
    for (size_t k = 1; k < length; ++k) {
      if (!IsContinuation(static_cast<unsigned char>(text[i + k]))) {
        length = 1;
        break;
      }
    }
    characters.emplace_back(text.substr(i, length));
    i += length;
  }
  return characters;
}

}  // namespace game
