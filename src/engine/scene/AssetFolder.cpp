/*
 * Tests a name one slash-separated segment at a time, before it is used in a path.
 */
#include "engine/scene/AssetFolder.h"

namespace engine {

bool IsValidAssetName(std::string_view name) {
  if (name.empty()) return false;
  size_t start = 0;
  // The "<=" gives a trailing slash one more pass: for "a/" start becomes 2, the size, and the
  // empty segment is refused.
  while (start <= name.size()) {
    size_t slash = name.find('/', start);
    std::string_view segment = name.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (segment.empty() || segment.front() == '.' || segment.front() == ' ' || segment.back() == ' ') return false;
    for (char c : segment) {
      bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '_' ||
                c == '-' || c == '.';
      if (!ok) return false;
    }
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return true;
}

}  // namespace engine
