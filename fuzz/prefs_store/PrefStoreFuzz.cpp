// libFuzzer target for the preference store's file (make fuzz).
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "PrefStoreFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!fuzzprefs::RunPrefStoreFuzzInput({reinterpret_cast<const char*>(data), size}).sound) std::abort();
  return 0;
}
