// libFuzzer target for sprite pictures through stb (make fuzz).
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "../FuzzFiles.h"
#include "SpriteFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzsprite::Outcome outcome = fuzzsprite::RunSpriteFuzzInput({reinterpret_cast<const char*>(data), size});
  if (!outcome.sound || (!outcome.image && !fuzzfiles::IsPlainMessage(outcome.error))) std::abort();
  return 0;
}
