#pragma once
// Bad input quoted in an error message: a short excerpt, never the whole of it. A level file
// with a ten-megabyte field or a protocol line of a hundred megabytes must not come back whole
// in the message that refuses it.
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// The most bytes of bad input that a message quotes.
inline constexpr std::size_t kExcerptBytes = 48;

// `text` itself when it has at most `limit` bytes; otherwise its first bytes (cut before a
// UTF-8 sequence that would not fit, so the excerpt stays readable text) and "...".
// `cut` says whether anything was left out.
inline std::string_view ExcerptHead(std::string_view text, bool& cut, std::size_t limit = kExcerptBytes) {
  cut = text.size() > limit;
  if (!cut) return text;
  std::size_t end = limit;
  // Step back over continuation bytes to the start of the sequence they belong to.
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0u) == 0x80u) --end;
  return text.substr(0, end);
}

// The excerpt as a message shows it: "abc" or "abcdef... (10485760 bytes)".
inline std::string Excerpt(std::string_view text, std::size_t limit = kExcerptBytes) {
  bool cut = false;
  std::string shown(ExcerptHead(text, cut, limit));
  if (cut) shown += "... (" + std::to_string(text.size()) + " bytes)";
  return shown;
}

}  // namespace platform
