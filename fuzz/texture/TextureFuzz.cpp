// libFuzzer target for material textures through stb (make fuzz).
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "../FuzzFiles.h"
#include "TextureFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzztexture::Outcome outcome = fuzztexture::RunTextureFuzzInput({reinterpret_cast<const char*>(data), size});
  if (!outcome.sound || (!outcome.image && !fuzzfiles::IsPlainMessage(outcome.error))) std::abort();
  return 0;
}
