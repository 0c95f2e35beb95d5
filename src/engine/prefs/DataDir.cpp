/*
 * Picks the save folder from two environment variables in turn, with a fixed relative folder last;
 * it only builds the path and creates nothing.
 */
#include "engine/prefs/DataDir.h"

#include <cstdlib>
#include <filesystem>

namespace engine {

namespace {

// The result points into the environment's own storage, so callers copy it into a path at once.
const char* AbsolutePathFromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && value[0] == '/' ? value : nullptr;
}

}  // namespace

std::string DefaultDataDir() {
  namespace fs = std::filesystem;
  if (const char* dataHome = AbsolutePathFromEnvironment("XDG_DATA_HOME")) {
    return (fs::path(dataHome) / "strikepoint").string();
  }
  if (const char* home = AbsolutePathFromEnvironment("HOME")) {
    return (fs::path(home) / ".local/share/strikepoint").string();
  }
  return "./strikepoint-data";
}

}  // namespace engine
