// A fault of the front end that stops it: no window or GL context, a shader that does
// not compile. The message says what failed and, where it helps, what to try.
#pragma once

#include <stdexcept>

namespace render {

class RenderError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace render
