#pragma once
// Strict reading of numbers typed by people (command-line options, protocol commands): the whole
// text must be the number, nothing before or after it.
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>
#include <system_error>

namespace platform {

// A whole decimal number in the range of Int; a leading '+' is refused.
template <class Int>
bool ParseInteger(std::string_view text, Int& out) {
  if (text.empty() || text.front() == '+') return false;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

// A finite decimal number.
inline bool ParseReal(std::string_view text, double& out) {
  if (text.empty() || text.front() == ' ' || text.front() == '\t') return false;
  const std::string copy(text);
  errno = 0;
  char* end = nullptr;
  const double value = std::strtod(copy.c_str(), &end);
  if (end != copy.c_str() + copy.size() || errno == ERANGE || !std::isfinite(value)) return false;
  out = value;
  return true;
}

}  // namespace platform
