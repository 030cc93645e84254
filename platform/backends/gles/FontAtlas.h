#pragma once
// The labels' font: DejaVu Sans read at run time, its glyphs turned into signed-distance
// bitmaps on first use and packed into one atlas. Distance bitmaps stay sharp at every label
// size and through the pop-up scale animations, so one small atlas serves the whole interface,
// and making glyphs lazily keeps the font out of the way of the first frame. The atlas's pixels
// live only on the GPU: each new glyph's bitmap waits here until the renderer has uploaded it, and
// the font file is mapped rather than read, so only the parts of it that glyphs use take memory.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

namespace platform::gles {

// One glyph, measured at the atlas's base pixel height. Offsets are from the pen position on the
// baseline, y up.
struct GlyphInfo {
  float advance = 0;
  glm::vec2 bottomLeft{0, 0};  // of the bitmap quad, padding included
  glm::vec2 size{0, 0};        // of the bitmap quad; zero for blank glyphs (a space)
  glm::vec2 uvMin{0, 0}, uvMax{0, 0};
};

class FontAtlas {
 public:
  static constexpr float kBasePixelHeight = 40;
  // Every printable ASCII glyph takes about half of it at the base height.
  static constexpr int kAtlasSize = 512;

  // Null with a reason when the file is missing or not a font.
  static std::unique_ptr<FontAtlas> Load(const std::string& path, std::string& error);
  // Where DejaVu Sans is on this system: $DIMROLL_FONT if set, else the Debian font folder.
  static std::string DefaultFontPath();

  ~FontAtlas();
  FontAtlas(const FontAtlas&) = delete;
  FontAtlas& operator=(const FontAtlas&) = delete;

  // The glyph of a code point, made now if it is new. A code point the font lacks shows as the
  // font's replacement box; once the atlas is full, new glyphs show blank.
  const GlyphInfo& Glyph(char32_t codePoint);
  float Kerning(char32_t left, char32_t right) const;  // base pixels
  float ascent() const { return ascent_; }             // base pixels above the baseline
  float descent() const { return descent_; }           // base pixels below it (negative)
  float lineHeight() const { return ascent_ - descent_ + lineGap_; }

  // A glyph bitmap made since the renderer last took them, for its place in the atlas (x, y from
  // the top-left, in texels). Distances as 0..255: 128 on the outline, more inside. The atlas
  // starts as all zeros, the gaps between glyphs included.
  struct Bitmap {
    int x = 0, y = 0, width = 0, height = 0;
    std::vector<std::uint8_t> pixels;  // rows from the top, `width` bytes each
  };
  std::vector<Bitmap> TakeNewBitmaps();
  std::size_t glyphCount() const { return glyphs_.size(); }

 private:
  FontAtlas() = default;
  GlyphInfo Make(char32_t codePoint);

  struct Font;
  std::unique_ptr<Font> font_;
  float scale_ = 1;
  float ascent_ = 0, descent_ = 0, lineGap_ = 0;
  std::vector<Bitmap> newBitmaps_;
  std::unordered_map<char32_t, GlyphInfo> glyphs_;
  int shelfX_ = 1, shelfY_ = 1, shelfHeight_ = 0;
};

}  // namespace platform::gles
