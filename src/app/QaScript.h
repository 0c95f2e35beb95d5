// A QA script: one command a line, words separated by spaces, "double quotes" around a
// word with spaces (\" and \\ inside them), # to the end of the line a comment, blank
// lines ignored. This reads the text into lines of words; QaRunner gives them meaning.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

struct QaLine {
  /// 1-based, as an editor shows it.
  int number = 0;
  std::vector<std::string> words;
  /// The line as written.
  std::string text;

  /// The line for a message: as written, or its start when it is long.
  std::string Shown() const { return text.size() > 200 ? text.substr(0, 200) + "..." : text; }
};

class QaScript {
 public:
  /// Far beyond any script a tester writes.
  static constexpr size_t kMaxBytes = 4 << 20;
  static constexpr size_t kMaxLineBytes = 4096;

  /// Reads script text; fileName names it in messages. On a line that cannot be read (an
  /// unclosed quote, a byte that is not UTF-8 text, a control character, a line past
  /// kMaxLineBytes) error says where and why, and the lines before it are kept.
  static QaScript Parse(std::string_view text, std::string fileName, std::string& error);
  /// Reads the file; error says why it cannot.
  static std::optional<QaScript> Load(const std::string& path, std::string& error);

  const std::string& fileName() const { return fileName_; }
  const std::vector<QaLine>& lines() const { return lines_; }
  /// True when some line's first word is word.
  bool Uses(std::string_view word) const;

 private:
  std::string fileName_;
  std::vector<QaLine> lines_;
};

}  // namespace app
