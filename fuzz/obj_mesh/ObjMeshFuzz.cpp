// libFuzzer target for OBJ meshes (make fuzz).
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "../FuzzFiles.h"
#include "ObjMeshFuzzInput.h"

// Aborts, which libFuzzer reports as a crash, when a parsed mesh is unsound or when a rejected
// input's message is not plain.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzobj::Outcome outcome = fuzzobj::RunObjMeshFuzzInput({reinterpret_cast<const char*>(data), size});
  if (!outcome.sound || (!outcome.mesh && !fuzzfiles::IsPlainMessage(outcome.error))) std::abort();
  return 0;
}
