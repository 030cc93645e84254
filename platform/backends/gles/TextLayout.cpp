/*
 * Turns UTF-8 text into textured quads placed in a rectangle whose y runs up. LayoutText decodes
 * the text, splits it at '\n' and has Wrap break each paragraph into lines measured at the font's
 * base size; it then scales those lines to the wanted size and places them from the top down.
 * Measuring and placing must count advances and kerning alike, or a line that Wrap accepted could
 * overrun the rectangle. LayoutShrunkText runs the whole layout twice, first to measure and then
 * at the size that fits.
 */
#include "platform/backends/gles/TextLayout.h"

#include <algorithm>

namespace platform::gles {

std::u32string DecodeUtf8(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    int extra = 0;
    char32_t cp = 0;
    if (lead < 0x80) {
      cp = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      extra = 1;
      cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
      extra = 2;
      cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
      extra = 3;
      cp = lead & 0x07;
    } else {
      out.push_back(U'\uFFFD');
      ++i;
      continue;
    }
    // False when the sequence would run past the end of the text, so the loop below never reads
    // beyond it.
    bool ok = i + static_cast<std::size_t>(extra) < text.size();
    for (int k = 1; ok && k <= extra; ++k) {
      const unsigned char c = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
      if ((c & 0xC0) != 0x80)
        ok = false;
      else
        cp = (cp << 6) | (c & 0x3F);
    }
    // Overlong forms, surrogates and values past Unicode are not text.
    static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    // For example C0 80 decodes to 0 with one extra byte; that is below 0x80, so it is refused.
    if (ok && (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
    if (!ok) {
      out.push_back(U'\uFFFD');
      // Only the lead byte is skipped, so what follows gets its own chance: E2 41 gives U+FFFD and
      // then 'A'.
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

namespace {

struct Line {
  std::u32string text;
  float width = 0;  // base pixels
};

// A `previous` of 0 marks the start of a line, where there is no pair to kern.
float Advance(FontAtlas& font, char32_t previous, char32_t c) {
  return font.Glyph(c).advance + (previous ? font.Kerning(previous, c) : 0.0f);
}

float Width(FontAtlas& font, const std::u32string& s) {
  float w = 0;
  char32_t previous = 0;
  for (char32_t c : s) {
    w += Advance(font, previous, c);
    previous = c;
  }
  return w;
}

// Breaks one paragraph into lines no wider than `limit` (base pixels), between words where it
// can, inside a word only when the word alone is too wide.
void Wrap(FontAtlas& font, const std::u32string& paragraph, float limit, std::vector<Line>& lines) {
  // A limit of zero or less means no wrapping, so a rectangle without width still shows its text.
  if (limit <= 0 || Width(font, paragraph) <= limit) {
    lines.push_back({paragraph, Width(font, paragraph)});
    return;
  }
  std::u32string current;
  auto cutOverlong = [&] {
    // A single word wider than the line is cut where it overflows.
    while (current.size() > 1 && Width(font, current) > limit) {
      // At least one character is taken even if it alone is too wide; otherwise nothing would be
      // erased and the loop would never end.
      std::size_t fit = 1;
      while (fit < current.size() && Width(font, current.substr(0, fit + 1)) <= limit) ++fit;
      lines.push_back({current.substr(0, fit), Width(font, current.substr(0, fit))});
      current.erase(0, fit);
    }
  };
  std::size_t i = 0;
  while (i <= paragraph.size()) {
    std::size_t end = paragraph.find(U' ', i);
    if (end == std::u32string::npos) end = paragraph.size();
    const std::u32string word = paragraph.substr(i, end - i);
    // An empty word also lands here, so spaces at the start of a wrapped line are dropped.
    if (current.empty()) {
      current = word;
    } else if (Width(font, current + U' ' + word) <= limit) {
      current += U' ';
      current += word;
    } else {
      lines.push_back({current, Width(font, current)});
      current = word;
    }
    // What is left of a cut word stays in `current`, and the next word may join it on that line.
    cutOverlong();
    i = end + 1;
  }
  lines.push_back({current, Width(font, current)});
}

}  // namespace

TextBlock LayoutText(FontAtlas& font, std::string_view utf8, float pixelSize, const PixelRect& rect,
                     TextAnchor alignment) {
  TextBlock block;
  // Written as a negation so that a NaN size is turned away too.
  if (!(pixelSize > 0) || utf8.empty()) return block;
  const float k = pixelSize / FontAtlas::kBasePixelHeight;
  std::u32string text = DecodeUtf8(utf8);
  // A label written with Windows line ends breaks its lines at the '\n' alone.
  std::erase(text, U'\r');

  std::vector<Line> lines;
  std::size_t start = 0;
  // `<=` keeps the empty line after a final '\n': "a\n" makes two lines.
  while (start <= text.size()) {
    std::size_t end = text.find(U'\n', start);
    if (end == std::u32string::npos) end = text.size();
    Wrap(font, text.substr(start, end - start), rect.width / k, lines);
    start = end + 1;
  }

  const int column = static_cast<int>(alignment) % 3;  // 0 left, 1 centre, 2 right
  const int row = static_cast<int>(alignment) / 3;     // 0 upper, 1 middle, 2 lower
  const float lineHeight = font.lineHeight() * k;
  const float ascent = font.ascent() * k;
  // The gap below the last line doesn't count: with line height 40, ascent 30, descent -8 and k of
  // 1, three lines take 120 - (40 - 38) = 118.
  const float blockHeight = float(lines.size()) * lineHeight - (font.lineHeight() - (font.ascent() - font.descent())) * k;
  float top = rect.y + rect.height;  // upper
  if (row == 1) top = rect.y + rect.height / 2 + blockHeight / 2;
  if (row == 2) top = rect.y + blockHeight;

  float baseline = top - ascent;
  for (const Line& line : lines) {
    const float width = line.width * k;
    block.width = std::max(block.width, width);
    float pen = rect.x;
    if (column == 1) pen = rect.x + (rect.width - width) / 2;
    if (column == 2) pen = rect.x + rect.width - width;
    char32_t previous = 0;
    for (char32_t c : line.text) {
      if (previous) pen += font.Kerning(previous, c) * k;
      const GlyphInfo& g = font.Glyph(c);
      // A glyph without a bitmap makes no quad but still moves the pen.
      if (g.size.x > 0 && g.size.y > 0) {
        GlyphQuad q;
        q.min = {pen + g.bottomLeft.x * k, baseline + g.bottomLeft.y * k};
        q.max = q.min + g.size * k;
        q.uvMin = g.uvMin;
        q.uvMax = g.uvMax;
        block.quads.push_back(q);
      }
      pen += g.advance * k;
      previous = c;
    }
    baseline -= lineHeight;
  }
  block.lines = static_cast<int>(lines.size());
  return block;
}

TextBlock LayoutShrunkText(FontAtlas& font, std::string_view utf8, float pixelSize, const PixelRect& rect,
                           TextAnchor alignment) {
  PixelRect unbounded = rect;
  unbounded.width = 1e9f;
  // With a width this large only '\n' breaks lines, and just the measured width is used from this
  // pass.
  const float natural = LayoutText(font, utf8, pixelSize, unbounded, alignment).width;
  // A hair smaller than the exact fit, so that rounding never breaks the line after all.
  if (natural > rect.width && rect.width > 0) pixelSize *= rect.width / natural * 0.995f;
  return LayoutText(font, utf8, pixelSize, rect, alignment);
}

}  // namespace platform::gles
