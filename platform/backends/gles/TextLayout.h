#pragma once
// Places a label's glyphs in its rectangle: lines broken at '\n' and, where a line is wider
// than the rectangle, between words; each line aligned left, centred or right, and the block
// of lines at the top, middle or bottom, as the label's alignment asks.
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/backends/gles/FontAtlas.h"
#include "platform/services/Input.h"
#include "platform/ui/Text.h"

namespace platform::gles {

struct GlyphQuad {
  glm::vec2 min{0, 0}, max{0, 0};      // screen pixels, y up
  glm::vec2 uvMin{0, 0}, uvMax{0, 0};  // atlas coordinates, uvMin at the bitmap's top-left
};

// Code points of UTF-8 text; a malformed byte becomes U+FFFD instead of ending the label.
std::u32string DecodeUtf8(std::string_view text);

struct TextBlock {
  std::vector<GlyphQuad> quads;
  int lines = 0;
  float width = 0;  // of the widest line, pixels
};

TextBlock LayoutText(FontAtlas& font, std::string_view utf8, float pixelSize, const PixelRect& rect,
                     TextAnchor alignment);

// The same, but where the widest line is wider than the rectangle the whole text is set smaller,
// just enough for that line to fit, instead of being broken between words.
TextBlock LayoutShrunkText(FontAtlas& font, std::string_view utf8, float pixelSize, const PixelRect& rect,
                           TextAnchor alignment);

}  // namespace platform::gles
