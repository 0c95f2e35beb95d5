#include "engine/scene/SceneLoadError.h"

namespace engine {

namespace {

// Nesting hundreds of levels deep makes a pointer longer than any message should be: the
// innermost steps, which say where the fault is, are kept.
std::string Shown(const std::string& pointer) {
  constexpr size_t kShown = 600;
  if (pointer.size() <= kShown) return pointer;
  size_t step = pointer.find('/', pointer.size() - kShown);
  return "..." + (step == std::string::npos ? pointer.substr(pointer.size() - kShown) : pointer.substr(step));
}

std::string Compose(const std::string& file, const std::string& pointer, const std::string& message) {
  return file + ": " + (pointer.empty() ? "" : Shown(pointer) + ": ") + message;
}

}  // namespace

SceneLoadError::SceneLoadError(std::string file, std::string pointer, std::string message)
    : std::runtime_error(Compose(file, pointer, message)),
      file_(std::move(file)),
      pointer_(std::move(pointer)),
      message_(std::move(message)) {}

}  // namespace engine
