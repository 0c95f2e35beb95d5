// libFuzzer target for settings.json (make fuzz).
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "../FuzzFiles.h"
#include "SettingsFuzzInput.h"

// Aborts when a value in effect fails its definition's check or a problem's text is not plain;
// reporting problems is itself an accepted result.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzsettings::Outcome outcome = fuzzsettings::RunSettingsFuzzInput({reinterpret_cast<const char*>(data), size});
  if (!outcome.inRange) std::abort();
  for (const std::string& problem : outcome.problems)
    if (!fuzzfiles::IsPlainMessage(problem)) std::abort();
  return 0;
}
