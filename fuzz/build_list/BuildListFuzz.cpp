// libFuzzer target for the build list (make fuzz).
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "../FuzzFiles.h"
#include "BuildListFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzbuildlist::Outcome outcome = fuzzbuildlist::RunBuildListFuzzInput({reinterpret_cast<const char*>(data), size});
  // An abort makes libFuzzer report and save the input; a rejected list passes if its error is one
  // plain, non-empty line.
  if (!outcome.sound || (!outcome.list && !fuzzfiles::IsPlainMessage(outcome.error))) std::abort();
  return 0;
}
