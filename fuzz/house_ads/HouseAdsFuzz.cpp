// libFuzzer target for the house adverts' settings (make fuzz).
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "../FuzzFiles.h"
#include "HouseAdsFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzhouseads::Outcome outcome = fuzzhouseads::RunHouseAdsFuzzInput({reinterpret_cast<const char*>(data), size});
  if (!outcome.inRange || (!outcome.settings && !fuzzfiles::IsPlainMessage(outcome.error))) std::abort();
  return 0;
}
