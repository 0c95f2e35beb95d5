// libFuzzer target for glTF models through tinygltf and the engine's importer (make fuzz).
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "../FuzzFiles.h"
#include "GltfModelFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzgltf::Outcome outcome = fuzzgltf::RunGltfModelFuzzInput({reinterpret_cast<const char*>(data), size});
  if (!outcome.sound || (!outcome.model && !fuzzfiles::IsPlainMessage(outcome.error))) std::abort();
  return 0;
}
