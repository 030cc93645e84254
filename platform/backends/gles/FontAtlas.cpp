#include "platform/backends/gles/FontAtlas.h"

#include <algorithm>
#include <cstdlib>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stb/stb_truetype.h>

namespace platform::gles {

namespace {
constexpr int kPadding = 5;               // distance field reach around each glyph, pixels
constexpr unsigned char kOnEdge = 128;
constexpr float kDistanceScale = 128.0f / kPadding;  // 0..255 spans the padding both ways
// Far larger than any font the game uses (DejaVu Sans is 0.7 MB).
constexpr std::size_t kMaxFontBytes = 64u << 20;
}  // namespace

// The font file's bytes: mapped from the file where the system can, read into memory otherwise.
struct FontAtlas::Font {
  void* mapped = MAP_FAILED;
  std::size_t mappedSize = 0;
  std::vector<unsigned char> bytes;
  stbtt_fontinfo info{};

  ~Font() {
    if (mapped != MAP_FAILED) munmap(mapped, mappedSize);
  }
  const unsigned char* data() const {
    return mapped != MAP_FAILED ? static_cast<const unsigned char*>(mapped) : bytes.data();
  }
  std::size_t size() const { return mapped != MAP_FAILED ? mappedSize : bytes.size(); }

  // Maps a regular file with a size; anything else (a file of the kernel's that says it is
  // empty, a file system that cannot map) is read, at most kMaxFontBytes of it. False with a
  // reason, never an exception.
  bool Load(const std::string& path, std::string& error) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
      error = errno == ENOENT ? "no font at " + path + " (install fonts-dejavu-core)"
                              : "can't read the font at " + path + ": " + std::strerror(errno);
      return false;
    }
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
      close(fd);
      error = "no font at " + path + " (not a file; install fonts-dejavu-core)";
      return false;
    }
    if (st.st_size > 0 && static_cast<unsigned long long>(st.st_size) <= kMaxFontBytes) {
      mappedSize = static_cast<std::size_t>(st.st_size);
      mapped = mmap(nullptr, mappedSize, PROT_READ, MAP_PRIVATE, fd, 0);
    }
    bool ok = mapped != MAP_FAILED;
    if (!ok && st.st_size <= static_cast<off_t>(kMaxFontBytes)) {
      unsigned char buffer[64 * 1024];
      for (;;) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
          error = "can't read the font at " + path + ": " + std::strerror(errno);
          break;
        }
        if (got == 0) {
          ok = true;
          break;
        }
        if (bytes.size() + static_cast<std::size_t>(got) > kMaxFontBytes) break;
        bytes.insert(bytes.end(), buffer, buffer + got);
      }
    }
    if (!ok && error.empty()) error = path + " is too large for a font";
    close(fd);
    return ok;
  }
};

FontAtlas::~FontAtlas() = default;

std::string FontAtlas::DefaultFontPath() {
  if (const char* custom = std::getenv("DIMROLL_FONT"); custom && *custom) return custom;
  return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

std::unique_ptr<FontAtlas> FontAtlas::Load(const std::string& path, std::string& error) {
  std::unique_ptr<FontAtlas> atlas(new FontAtlas());
  atlas->font_ = std::make_unique<Font>();
  if (!atlas->font_->Load(path, error)) return nullptr;
  const unsigned char* data = atlas->font_->data();
  const int offset = atlas->font_->size() == 0 ? -1 : stbtt_GetFontOffsetForIndex(data, 0);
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
  Bitmap& bitmap = newBitmaps_.emplace_back();
  bitmap.x = shelfX_;
  bitmap.y = shelfY_;
  bitmap.width = w;
  bitmap.height = h;
  bitmap.pixels.assign(sdf, sdf + static_cast<std::ptrdiff_t>(w) * h);
  stbtt_FreeSDF(sdf, nullptr);

  // stb measures the bitmap from its top-left with y down; the interface runs y up.
  g.bottomLeft = {float(xoff), -float(yoff + h)};
  g.size = {float(w), float(h)};
  g.uvMin = {float(shelfX_) / kAtlasSize, float(shelfY_) / kAtlasSize};
  g.uvMax = {float(shelfX_ + w) / kAtlasSize, float(shelfY_ + h) / kAtlasSize};
  shelfX_ += w + 1;
  shelfHeight_ = std::max(shelfHeight_, h);
  return g;
}

float FontAtlas::Kerning(char32_t left, char32_t right) const {
  return float(stbtt_GetCodepointKernAdvance(&font_->info, int(left), int(right))) * scale_;
}

std::vector<FontAtlas::Bitmap> FontAtlas::TakeNewBitmaps() {
  std::vector<Bitmap> taken;
  taken.swap(newBitmaps_);
  return taken;
}

}  // namespace platform::gles
