#include "engine/core/ParseNumber.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <string>

namespace engine {

namespace {

// strtod reads the decimal point of the C locale, which is the program's: nothing in it
// sets another. It also reads more than a plain number (leading spaces, '+', "0x"
// hexadecimal), which is refused here first.
template <class Number, class Convert>
bool Parse(std::string_view text, Number& out, Convert convert) {
  if (text.empty() || text.front() == '+' || std::isspace(static_cast<unsigned char>(text.front())) != 0) return false;
  if (text.find_first_of("xX") != std::string_view::npos) return false;
  const std::string terminated(text);
  char* end = nullptr;
  errno = 0;
  Number value = convert(terminated.c_str(), &end);
  if (end != terminated.c_str() + terminated.size() || errno == ERANGE) return false;
  out = value;
  return true;
}

}  // namespace

bool ParseNumber(std::string_view text, double& out) { return Parse(text, out, [](const char* s, char** e) { return std::strtod(s, e); }); }
bool ParseNumber(std::string_view text, float& out) { return Parse(text, out, [](const char* s, char** e) { return std::strtof(s, e); }); }

}  // namespace engine
