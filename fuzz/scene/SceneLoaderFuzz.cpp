// libFuzzer target for the scene and prefab loader (make fuzz).
#include <cstddef>
#include <cstdint>

#include "SceneFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzscene::RunSceneFuzzInput({reinterpret_cast<const char*>(data), size});
  return 0;
}
