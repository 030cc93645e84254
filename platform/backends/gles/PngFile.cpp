/*
 * Reads the bound framebuffer into a top-down RGBA picture and encodes such a picture as a PNG in
 * memory. A size of zero or less gives an empty Picture, which EncodePng then turns down with a
 * reason.
 */
#include "platform/backends/gles/PngFile.h"

#include <GLES3/gl3.h>

#include <cstring>

#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>

namespace platform::gles {

Picture ReadFramebuffer(int width, int height) {
  Picture p;
  if (width <= 0 || height <= 0) return p;
  p.width = width;
  p.height = height;
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  std::vector<std::uint8_t> bottomUp(row * static_cast<std::size_t>(height));
  // Rows must arrive without padding, since bottomUp is sized for exactly width * 4 bytes a row.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  p.rgba.resize(bottomUp.size());
  // With a height of 3, row 0 is copied from GL's row 2.
  for (int y = 0; y < height; ++y)
    std::memcpy(p.rgba.data() + static_cast<std::size_t>(y) * row,
                bottomUp.data() + static_cast<std::size_t>(height - 1 - y) * row, row);
  for (std::size_t i = 3; i < p.rgba.size(); i += 4) p.rgba[i] = 255;
  return p;
}

namespace {
// Appends rather than assigns, so output handed over in several pieces joins up in order.
void AppendTo(void* context, void* data, int size) {
  if (size > 0) static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}
}  // namespace

bool EncodePng(const Picture& picture, std::string& png, std::string& error) {
  // The byte count must match the size, or the encoder would read past the end of rgba.
  if (picture.width <= 0 || picture.height <= 0 ||
      picture.rgba.size() != static_cast<std::size_t>(picture.width) *
                                 static_cast<std::size_t>(picture.height) * 4) {
    error = "nothing was drawn to write";
    return false;
  }
  png.clear();
  if (!stbi_write_png_to_func(&AppendTo, &png, picture.width, picture.height, 4, picture.rgba.data(),
                              picture.width * 4)) {
    error = "the PNG could not be made";
    return false;
  }
  return true;
}

}  // namespace platform::gles
