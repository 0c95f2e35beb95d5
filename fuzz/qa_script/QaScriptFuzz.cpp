// libFuzzer target for QA scripts (make fuzz).
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "../FuzzFiles.h"
#include "QaScriptFuzzInput.h"

// Aborts when a kept line is unsound or a reported error is not plain; an input that gives no
// error needs no message.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzqa::Outcome outcome = fuzzqa::RunQaScriptFuzzInput({reinterpret_cast<const char*>(data), size});
  if (!outcome.sound || (!outcome.error.empty() && !fuzzfiles::IsPlainMessage(outcome.error))) std::abort();
  return 0;
}
