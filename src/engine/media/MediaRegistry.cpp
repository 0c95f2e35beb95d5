/*
 * Looks the registry up anew on each call through the current runtime.
 */
#include "engine/media/MediaRegistry.h"

#include "engine/core/Runtime.h"

namespace engine {

MediaRegistry& MediaRegistry::Current() { return Runtime::Current().GetSystem<MediaRegistry>(); }

}  // namespace engine
