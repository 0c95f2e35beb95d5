/*
 * Registers the text component's three own fields by name, on top of those Graphic registers.
 */
#include "engine/ui/Text.h"

#include "engine/core/ComponentType.h"

namespace engine {

SP_REGISTER_COMPONENT(Text) {
  type.Inherits<Graphic>();
  type.Field("text", &Text::text);
  type.Field("fontSize", &Text::fontSize);
  type.Field("alignment", &Text::alignment);
  type.NoFrameSteps();
}

}  // namespace engine
