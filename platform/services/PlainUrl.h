#pragma once
// Which links a backend may hand to the system (or the browser) to open.
#include <algorithm>
#include <cctype>
#include <string>

namespace platform {

// A link the system's handler may be given: a scheme, then no spaces or control characters.
// Anything else is refused before it reaches the handler.
inline bool IsPlainUrl(const std::string& url) {
  const std::size_t colon = url.find(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 >= url.size()) return false;
  if (!std::isalpha(static_cast<unsigned char>(url[0]))) return false;
  for (std::size_t i = 0; i < colon; ++i) {
    const unsigned char c = static_cast<unsigned char>(url[i]);
    if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
  }
  return std::none_of(url.begin(), url.end(), [](char ch) {
    const unsigned char c = static_cast<unsigned char>(ch);
    return c <= 0x20 || c == 0x7F;
  });
}

// A link whose scheme makes a browser run or show something inside the page itself instead of
// going somewhere: never opened from the game.
inline bool RunsInThePage(const std::string& url) {
  const std::size_t colon = url.find(':');
  std::string scheme = url.substr(0, colon == std::string::npos ? 0 : colon);
  std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return scheme == "javascript" || scheme == "data" || scheme == "blob" || scheme == "vbscript" ||
         scheme == "file" || scheme == "about";
}

}  // namespace platform
