/*
 * Returns the shared state's error text, or a static empty string without one.
 */
#include "engine/scene/AsyncOperation.h"

namespace engine {

const std::string& AsyncOperation::error() const {
  static const std::string none;
  return state_ ? state_->error : none;
}

}  // namespace engine
