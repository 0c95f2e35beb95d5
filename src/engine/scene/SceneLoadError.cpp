#include "engine/scene/SceneLoadError.h"

namespace engine {

namespace {
std::string Compose(const std::string& file, const std::string& pointer, const std::string& message) {
  return file + ": " + (pointer.empty() ? "" : pointer + ": ") + message;
}
}  // namespace

SceneLoadError::SceneLoadError(std::string file, std::string pointer, std::string message)
    : std::runtime_error(Compose(file, pointer, message)),
      file_(std::move(file)),
      pointer_(std::move(pointer)),
      message_(std::move(message)) {}

}  // namespace engine
