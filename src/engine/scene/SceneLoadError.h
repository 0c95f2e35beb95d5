// A fault in a scene, prefab or build-list file: which file, where in it (a JSON
// pointer such as "/objects/3/components/1/fields/speed") and what was expected.
#pragma once

#include <stdexcept>
#include <string>

namespace engine {

class SceneLoadError : public std::runtime_error {
 public:
  SceneLoadError(std::string file, std::string pointer, std::string message);

  const std::string& file() const { return file_; }
  /// Empty when the fault is not inside the JSON (a missing file, a syntax error).
  const std::string& pointer() const { return pointer_; }
  const std::string& message() const { return message_; }

 private:
  std::string file_;
  std::string pointer_;
  std::string message_;
};

}  // namespace engine
