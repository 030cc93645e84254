#pragma once
// Screenshots as PNG bytes, and reading back what the renderer drew. The backend writes the bytes
// where it keeps files.
#include <cstdint>
#include <string>
#include <vector>

namespace platform::gles {

// An RGBA picture, rows from the top.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;

  // The pixel at (x, y) counted from the top-left corner; alpha last.
  const std::uint8_t* At(int x, int y) const {
    return rgba.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                          static_cast<std::size_t>(x)) * 4;
  }
};

// What the bound framebuffer holds in the rectangle from (0, 0) of this size. GL rows run from
// the bottom, so they are flipped; alpha is forced to opaque, since the game's frames are never
// meant to be see-through and a half-transparent PNG would show the viewer's checkerboard.
Picture ReadFramebuffer(int width, int height);

// The picture as a PNG file's bytes; false with a reason for an empty picture.
bool EncodePng(const Picture& picture, std::string& png, std::string& error);

}  // namespace platform::gles
