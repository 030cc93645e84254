#include "platform/backends/gles/FontAtlas.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include <stb/stb_truetype.h>

namespace platform::gles {

namespace {
constexpr int kPadding = 5;               // distance field reach around each glyph, pixels
constexpr unsigned char kOnEdge = 128;
constexpr float kDistanceScale = 128.0f / kPadding;  // 0..255 spans the padding both ways
}  // namespace

struct FontAtlas::Font {
  std::vector<unsigned char> bytes;
  stbtt_fontinfo info{};
};

FontAtlas::~FontAtlas() = default;

std::string FontAtlas::DefaultFontPath() {
  if (const char* custom = std::getenv("DIMROLL_FONT"); custom && *custom) return custom;
  return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

std::unique_ptr<FontAtlas> FontAtlas::Load(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "no font at " + path + " (install fonts-dejavu-core)";
    return nullptr;
  }
  std::unique_ptr<FontAtlas> atlas(new FontAtlas());
  atlas->font_ = std::make_unique<Font>();
  atlas->font_->bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  const unsigned char* data = atlas->font_->bytes.data();
  const int offset = atlas->font_->bytes.empty() ? -1 : stbtt_GetFontOffsetForIndex(data, 0);
  if (offset < 0 || !stbtt_InitFont(&atlas->font_->info, data, offset)) {
    error = path + " is not a font that can be read";
    return nullptr;
  }
  atlas->scale_ = stbtt_ScaleForPixelHeight(&atlas->font_->info, kBasePixelHeight);
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&atlas->font_->info, &ascent, &descent, &gap);
  atlas->ascent_ = float(ascent) * atlas->scale_;
  atlas->descent_ = float(descent) * atlas->scale_;
  atlas->lineGap_ = float(gap) * atlas->scale_;
  atlas->pixels_.assign(static_cast<std::size_t>(kAtlasSize) * kAtlasSize, 0);
  return atlas;
}

const GlyphInfo& FontAtlas::Glyph(char32_t codePoint) {
  auto it = glyphs_.find(codePoint);
  if (it != glyphs_.end()) return it->second;
  return glyphs_.emplace(codePoint, Make(codePoint)).first->second;
}

GlyphInfo FontAtlas::Make(char32_t codePoint) {
  stbtt_fontinfo& info = font_->info;
  const int glyph = stbtt_FindGlyphIndex(&info, int(codePoint));  // 0: the font's missing box
  GlyphInfo g;
  int advance = 0, bearing = 0;
  stbtt_GetGlyphHMetrics(&info, glyph, &advance, &bearing);
  g.advance = float(advance) * scale_;

  int w = 0, h = 0, xoff = 0, yoff = 0;
  unsigned char* sdf = stbtt_GetGlyphSDF(&info, scale_, glyph, kPadding, kOnEdge, kDistanceScale,
                                         &w, &h, &xoff, &yoff);
  if (!sdf) return g;  // a blank glyph: advance only
  if (shelfX_ + w + 1 > kAtlasSize) {
    shelfX_ = 1;
    shelfY_ += shelfHeight_ + 1;
    shelfHeight_ = 0;
  }
  if (shelfY_ + h + 1 > kAtlasSize || w + 2 > kAtlasSize) {
    stbtt_FreeSDF(sdf, nullptr);
    return g;  // full: blank rather than overwrite glyphs that labels still show
  }
  for (int y = 0; y < h; ++y)
    std::copy(sdf + y * w, sdf + (y + 1) * w,
              pixels_.begin() + static_cast<std::ptrdiff_t>((shelfY_ + y) * kAtlasSize + shelfX_));
  stbtt_FreeSDF(sdf, nullptr);

  // stb measures the bitmap from its top-left with y down; the interface runs y up.
  g.bottomLeft = {float(xoff), -float(yoff + h)};
  g.size = {float(w), float(h)};
  g.uvMin = {float(shelfX_) / kAtlasSize, float(shelfY_) / kAtlasSize};
  g.uvMax = {float(shelfX_ + w) / kAtlasSize, float(shelfY_ + h) / kAtlasSize};
  if (dirtyFirst_ == dirtyLast_) {
    dirtyFirst_ = shelfY_;
    dirtyLast_ = shelfY_ + h;
  } else {
    dirtyFirst_ = std::min(dirtyFirst_, shelfY_);
    dirtyLast_ = std::max(dirtyLast_, shelfY_ + h);
  }
  shelfX_ += w + 1;
  shelfHeight_ = std::max(shelfHeight_, h);
  return g;
}

float FontAtlas::Kerning(char32_t left, char32_t right) const {
  return float(stbtt_GetCodepointKernAdvance(&font_->info, int(left), int(right))) * scale_;
}

bool FontAtlas::TakeDirtyRows(int& first, int& last) {
  if (dirtyFirst_ == dirtyLast_) return false;
  first = dirtyFirst_;
  last = dirtyLast_;
  dirtyFirst_ = dirtyLast_ = 0;
  return true;
}

}  // namespace platform::gles
