#pragma once
// Strict reading of numbers typed by people (command-line options, protocol commands): the whole
// text must be the number, nothing before or after it. One rule for every number: decimal digits,
// a '-' in front where a number may be below 0 and never a '+'; a real number may have a
// fraction and an exponent (2.5, .5, 1e-7). No hexadecimal ("0x10"), no "inf" or "nan", no
// spaces.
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

// Digits, with one '.' among them, then an optional exponent: the only text strtod is given.
inline bool IsDecimalReal(std::string_view text) {
  std::size_t at = text.starts_with('-') ? 1 : 0;
  const auto digits = [&] {
    const std::size_t start = at;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
    return at - start;
  };
  std::size_t count = digits();
  if (at < text.size() && text[at] == '.') {
    ++at;
    count += digits();
  }
  if (count == 0) return false;
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    ++at;
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) ++at;
    if (digits() == 0) return false;
  }
  return at == text.size();
}

// A finite decimal number.
inline bool ParseReal(std::string_view text, double& out) {
  if (!IsDecimalReal(text)) return false;
  const std::string copy(text);
  errno = 0;
  char* end = nullptr;
  const double value = std::strtod(copy.c_str(), &end);
  if (end != copy.c_str() + copy.size() || errno == ERANGE || !std::isfinite(value)) return false;
  out = value;
  return true;
}

}  // namespace platform
