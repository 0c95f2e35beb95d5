// One fuzz input for QA scripts, shared by the libFuzzer target and the test that
// replays saved inputs: the bytes give lines of words, or an error naming the line; the
// lines a script keeps are plain text, so a failure message may quote them.
#pragma once

#include <string>
#include <string_view>

#include "app/QaScript.h"

namespace fuzzqa {

struct Outcome {
  size_t lines = 0;
  std::string error;
  /// False when a kept line holds a control byte or an empty word list: a bug.
  bool sound = true;
};

inline Outcome RunQaScriptFuzzInput(std::string_view data) {
  Outcome outcome;
  app::QaScript script = app::QaScript::Parse(data, "fuzz.qa", outcome.error);
  outcome.lines = script.lines().size();
  for (const app::QaLine& line : script.lines()) {
    outcome.sound = outcome.sound && !line.words.empty() && line.text.size() <= app::QaScript::kMaxLineBytes;
    for (char c : line.text) outcome.sound = outcome.sound && (static_cast<unsigned char>(c) >= 0x20 || c == '\t');
  }
  return outcome;
}

}  // namespace fuzzqa
