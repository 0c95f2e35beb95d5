#include "app/QaScript.h"

#include <fstream>
#include <sstream>

namespace app {

QaScript QaScript::Parse(std::string_view text, std::string fileName, std::string& error) {
  QaScript script;
  script.fileName_ = std::move(fileName);
  int number = 0;
  while (!text.empty() && error.empty()) {
    size_t newline = text.find('\n');
    std::string_view raw = text.substr(0, newline);
    text = newline == std::string_view::npos ? std::string_view() : text.substr(newline + 1);
    ++number;
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    QaLine line;
    line.number = number;
    line.text = std::string(raw);
    size_t i = 0;
    while (i < raw.size()) {
      char c = raw[i];
      if (c == ' ' || c == '\t') {
        ++i;
        continue;
      }
      if (c == '#') break;
      std::string word;
      if (c == '"') {
        ++i;
        bool closed = false;
        while (i < raw.size()) {
          char q = raw[i++];
          if (q == '\\' && i < raw.size() && (raw[i] == '"' || raw[i] == '\\')) {
            word += raw[i++];
          } else if (q == '"') {
            closed = true;
            break;
          } else {
            word += q;
          }
        }
        if (!closed) {
          error = script.fileName_ + ":" + std::to_string(number) + ": a quote is not closed: " + line.text;
          break;
        }
      } else {
        while (i < raw.size() && raw[i] != ' ' && raw[i] != '\t') word += raw[i++];
      }
      line.words.push_back(std::move(word));
    }
    if (error.empty() && !line.words.empty()) script.lines_.push_back(std::move(line));
  }
  return script;
}

std::optional<QaScript> QaScript::Load(const std::string& path, std::string& error) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    error = "cannot read the script " + path;
    return std::nullopt;
  }
  std::stringstream text;
  text << file.rdbuf();
  QaScript script = Parse(text.str(), path, error);
  if (!error.empty()) return std::nullopt;
  return script;
}

bool QaScript::Uses(std::string_view word) const {
  for (const QaLine& line : lines_)
    if (!line.words.empty() && line.words.front() == word) return true;
  return false;
}

}  // namespace app
