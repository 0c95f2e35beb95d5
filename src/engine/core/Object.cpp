#include "engine/core/Object.h"

namespace engine {

namespace {
std::uint64_t nextInstanceId = 1;
}

// The token holds no data: only its control block matters, to let weak handles
// learn that the object is gone.
Object::Object() : lifeToken_(std::make_shared<char>()), instanceId_(nextInstanceId++) {}

}  // namespace engine
