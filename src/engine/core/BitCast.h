// The bits of one value read as another type of the same size, as std::bit_cast does in
// the standard libraries that have it (the browser build's libc++ 13 does not).
#pragma once

#include <type_traits>

namespace engine {

template <class To, class From>
  requires(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>)
constexpr To BitCast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}

}  // namespace engine
