/*
 * Turns script text into numbered lines of words and stops at the first line it cannot read. Load
 * fetches the file and hands its text to Parse, which checks a line's length, then its bytes, and
 * only then splits it into words. The error string is also the loop's stop signal, so it must be
 * empty on entry. Parse keeps the lines before a bad one, while Load gives back no script at all
 * once error is set.
 */
#include "app/QaScript.h"

#include <cstdint>
#include <cstdio>

#include "engine/core/FileRead.h"

namespace app {

namespace {

/// Where raw first stops being text a tester wrote: a byte that is not UTF-8, or a control
/// character other than a tab; npos when it is all text.
size_t FirstNonText(std::string_view raw) {
  for (size_t i = 0; i < raw.size();) {
    const auto byte = static_cast<unsigned char>(raw[i]);
    if (byte < 0x80) {
      if ((byte < 0x20 && byte != '\t') || byte == 0x7f) return i;
      ++i;
      continue;
    }
    // The length of the sequence from its first byte, and the least code point it may
    // hold, so that overlong forms, surrogates and values past U+10FFFF are refused.
    size_t length = byte >= 0xf0 && byte <= 0xf4 ? 4 : byte >= 0xe0 ? 3 : byte >= 0xc2 && byte <= 0xdf ? 2 : 0;
    // Length 0 marks a byte that starts no sequence, such as a stray 0x80. The second test stops a
    // sequence cut off by the end of the line from being read past it.
    if (length == 0 || i + length > raw.size()) return i;
    // Keeps the payload bits of the first byte: 0xc3 0xa9 gives 0x03 here, and the next byte makes
    // it 0x03 << 6 | 0x29 = 0xe9.
    std::uint32_t code = byte & (0xff >> (length + 1));
    for (size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(raw[i + k]);
      if ((next & 0xc0) != 0x80) return i;
      code = code << 6 | (next & 0x3f);
    }
    // The bytes 0xe0 0x80 0xaf decode to 0x2f, which is under 0x800 and so refused as overlong.
    const std::uint32_t least = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
    if (code < least || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return i;
    i += length;
  }
  return std::string_view::npos;
}

}  // namespace

QaScript QaScript::Parse(std::string_view text, std::string fileName, std::string& error) {
  QaScript script;
  script.fileName_ = std::move(fileName);
  int number = 0;
  while (!text.empty() && error.empty()) {
    size_t newline = text.find('\n');
    std::string_view raw = text.substr(0, newline);
    text = newline == std::string_view::npos ? std::string_view() : text.substr(newline + 1);
    // Blank and comment lines count too, so the number matches the editor's.
    ++number;
    // The carriage return of a Windows line ending must go first, or the check for control
    // characters would refuse the line.
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    auto refuse = [&](const std::string& why) {
      error = script.fileName_ + ":" + std::to_string(number) + ": " + why;
    };
    if (raw.size() > kMaxLineBytes) {
      refuse("the line is " + std::to_string(raw.size()) + " bytes long; a line holds at most " + std::to_string(kMaxLineBytes));
      break;
    }
    // Refused before anything echoes the line: a message quotes it as written.
    if (size_t bad = FirstNonText(raw); bad != std::string_view::npos) {
      char byte[8];
      std::snprintf(byte, sizeof byte, "0x%02x", static_cast<unsigned char>(raw[bad]));
      // The column counts bytes, so a two-byte letter before the bad byte moves it by two.
      refuse("column " + std::to_string(bad + 1) + ": byte " + byte + " is not text (a script is UTF-8 without control characters)");
      break;
    }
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
      // A comment starts only where a word could: a#b stays one word.
      if (c == '#') break;
      std::string word;
      if (c == '"') {
        ++i;
        bool closed = false;
        while (i < raw.size()) {
          char q = raw[i++];
          // A backslash before any other character is kept as written, so "a\b" holds three
          // characters.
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
          error = script.fileName_ + ":" + std::to_string(number) + ": a quote is not closed: " + line.Shown();
          // Leaves the word loop only; the error now set keeps the half-read line out of the
          // script and ends the outer loop.
          break;
        }
      } else {
        while (i < raw.size() && raw[i] != ' ' && raw[i] != '\t') word += raw[i++];
      }
      // A quoted word is stored even when empty, so "" can stand as an argument.
      line.words.push_back(std::move(word));
    }
    if (error.empty() && !line.words.empty()) script.lines_.push_back(std::move(line));
  }
  return script;
}

std::optional<QaScript> QaScript::Load(const std::string& path, std::string& error) {
  engine::FileRead file = engine::ReadFileAtMost(path, kMaxBytes);
  if (!file.ok()) {
    error = "cannot read the script " + path + ": it " + file.error;
    return std::nullopt;
  }
  QaScript script = Parse(file.text, path, error);
  if (!error.empty()) return std::nullopt;
  return script;
}

bool QaScript::Uses(std::string_view word) const {
  for (const QaLine& line : lines_)
    if (!line.words.empty() && line.words.front() == word) return true;
  return false;
}

}  // namespace app
