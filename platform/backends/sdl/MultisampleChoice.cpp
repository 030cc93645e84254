/*
 * Picks the sample count from the mode and, for Auto, from whether the renderer's name contains
 * that of a known software renderer, in upper or lower case.
 */
#include "platform/backends/sdl/MultisampleChoice.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace platform::sdl {

bool IsSoftwareRenderer(std::string_view glRenderer) {
  std::string lower(glRenderer);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (std::string_view name : {"llvmpipe", "softpipe", "swrast", "swiftshader", "software"})
    if (lower.find(name) != std::string::npos) return true;
  return false;
}

int ChooseSamples(Multisampling mode, std::string_view glRenderer, int samples) {
  switch (mode) {
    case Multisampling::On:
      return std::max(samples, 0);
    case Multisampling::Off:
      return 0;
    case Multisampling::Auto:
      break;
  }
  // An empty or unrecognised name counts as a GPU here, and a negative count becomes 0.
  return IsSoftwareRenderer(glRenderer) ? 0 : std::max(samples, 0);
}

}  // namespace platform::sdl
