// Where input comes from: the window's event pump (written with the front end), or a
// scripted source for tests and the headless runner. The input system asks its source
// once per frame, at the start of the frame, to feed everything that happened since.
#pragma once

#include "engine/input/InputSink.h"

namespace engine {

class InputSource {
 public:
  virtual ~InputSource() = default;
  /// Feeds every event since the last call to sink, in order.
  virtual void Pump(InputSink& sink) = 0;
};

}  // namespace engine
