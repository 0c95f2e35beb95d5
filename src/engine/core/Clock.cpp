/*
 * Reads the time through the current runtime's clock, so replacing that clock moves both
 * functions.
 */
#include "engine/core/Clock.h"

#include "engine/core/Runtime.h"

namespace engine {

std::chrono::system_clock::time_point Clock::UtcNow() { return Runtime::Current().clock().Now(); }

double Clock::UnixSeconds() {
  return std::chrono::duration<double>(UtcNow().time_since_epoch()).count();
}

}  // namespace engine
