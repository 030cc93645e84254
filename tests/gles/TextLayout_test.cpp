// Labels: UTF-8 decoding, glyphs from DejaVu Sans, and their placement in a label's rectangle.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/backends/gles/FontAtlas.h"
#include "platform/backends/gles/TextLayout.h"

using platform::PixelRect;
using platform::TextAnchor;
using platform::gles::DecodeUtf8;
using platform::gles::FontAtlas;
using platform::gles::GlyphQuad;
using platform::gles::LayoutShrunkText;
using platform::gles::LayoutText;
using platform::gles::TextBlock;

TEST(Utf8, DecodesTextAndReplacesWhatIsNotText) {
  EXPECT_EQ(DecodeUtf8("Lv 3"), U"Lv 3");
  EXPECT_EQ(DecodeUtf8("\xC3\xA9t\xC3\xA9"), U"\u00E9t\u00E9");       // été
  EXPECT_EQ(DecodeUtf8("\xE2\x86\x92"), U"\u2192");                    // →
  EXPECT_EQ(DecodeUtf8("\xF0\x9F\x8E\xB2"), U"\U0001F3B2");            // a die
  EXPECT_EQ(DecodeUtf8("a\xFF" "b"), U"a\uFFFD" "b");                  // not a lead byte
  EXPECT_EQ(DecodeUtf8("a\xC3"), U"a\uFFFD");                          // cut short at the end
  EXPECT_EQ(DecodeUtf8("\xC3(x"), U"\uFFFD(x");                        // a bad continuation
  EXPECT_EQ(DecodeUtf8("\xC0\x80"), U"\uFFFD\uFFFD");                  // overlong NUL
  EXPECT_EQ(DecodeUtf8("\xED\xA0\x80"), U"\uFFFD\uFFFD\uFFFD");        // a surrogate
  EXPECT_EQ(DecodeUtf8(std::string_view("a\0b", 3)), std::u32string(U"a\0b", 3));
}

// What is not a readable font file gives no font and says why; the game then draws no labels.
TEST(FontFile, WhatIsNotAFontGivesAReason) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "dimroll_font_test";
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "empty.ttf").close();
  std::ofstream(folder / "text.ttf") << "not a font at all, just some words in a file";
  const struct {
    std::string path;
    std::string reason;
  } cases[] = {
      {(folder / "missing.ttf").string(), "no font at"},
      {folder.string(), "no font at"},  // a folder
      {(folder / "empty.ttf").string(), "not a font"},
      {(folder / "text.ttf").string(), "not a font"},
      // A file of the kernel's that says it is empty and fails every read.
      {"/proc/self/mem", "can't read the font"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(FontAtlas::Load(c.path, error)) << c.path;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.path << ": " << error;
  }
  std::filesystem::remove_all(folder);
}

class TextLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    font = FontAtlas::Load(FontAtlas::DefaultFontPath(), error);
    // The font is one of the game's dependencies (fonts-dejavu-core): its absence is a failure.
    ASSERT_TRUE(font) << error;
  }

  static PixelRect Box(const TextBlock& b) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const GlyphQuad& q : b.quads) {
      x0 = std::min(x0, q.min.x);
      y0 = std::min(y0, q.min.y);
      x1 = std::max(x1, q.max.x);
      y1 = std::max(y1, q.max.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
  }

  std::unique_ptr<FontAtlas> font;
  const PixelRect rect{100, 200, 600, 300};
};

// A number too wide for its rectangle: broken over lines as it is, set smaller on one line and
// inside the rectangle when it is to shrink; one that fits keeps its size either way.
TEST_F(TextLayoutTest, ShrinkingKeepsATooWideLineWholeInsideItsRectangle) {
  const char* number = "2147483647";
  const TextBlock broken = LayoutText(*font, number, 140, rect, TextAnchor::MiddleLeft);
  EXPECT_GT(broken.lines, 1);
  const TextBlock shrunk = LayoutShrunkText(*font, number, 140, rect, TextAnchor::MiddleLeft);
  EXPECT_EQ(shrunk.lines, 1);
  EXPECT_EQ(shrunk.quads.size(), 10u);
  EXPECT_LE(shrunk.width, rect.width);
  EXPECT_GT(shrunk.width, rect.width * 0.95f);  // no smaller than it has to be
  EXPECT_NEAR(Box(shrunk).x + Box(shrunk).width / 2, rect.x + shrunk.width / 2, 10);  // still from the left
  const TextBlock fits = LayoutShrunkText(*font, "12345", 40, rect, TextAnchor::MiddleLeft);
  const TextBlock plain = LayoutText(*font, "12345", 40, rect, TextAnchor::MiddleLeft);
  ASSERT_EQ(fits.quads.size(), plain.quads.size());
  for (std::size_t i = 0; i < fits.quads.size(); ++i) {
    EXPECT_EQ(fits.quads[i].min, plain.quads[i].min);
    EXPECT_EQ(fits.quads[i].max, plain.quads[i].max);
  }
}

TEST_F(TextLayoutTest, OneQuadPerVisibleGlyph) {
  const TextBlock b = LayoutText(*font, "Lv 12", 40, rect, TextAnchor::MiddleCenter);
  EXPECT_EQ(b.quads.size(), 4u);  // the space has no picture
  EXPECT_EQ(b.lines, 1);
  for (const GlyphQuad& q : b.quads) {
    EXPECT_LT(q.min.x, q.max.x);
    EXPECT_LT(q.min.y, q.max.y);
    EXPECT_LT(q.uvMin.x, q.uvMax.x);
    EXPECT_LT(q.uvMin.y, q.uvMax.y);
  }
  // Left to right.
  for (std::size_t i = 1; i < b.quads.size(); ++i) EXPECT_GT(b.quads[i].min.x, b.quads[i - 1].min.x);
  EXPECT_TRUE(LayoutText(*font, "", 40, rect, TextAnchor::MiddleCenter).quads.empty());
  EXPECT_TRUE(LayoutText(*font, "abc", 0, rect, TextAnchor::MiddleCenter).quads.empty());
}

TEST_F(TextLayoutTest, GlyphsAreMadeOnceAndShared) {
  LayoutText(*font, "aaaa", 40, rect, TextAnchor::MiddleCenter);
  const std::size_t after = font->glyphCount();
  EXPECT_EQ(after, 1u);
  const std::vector<FontAtlas::Bitmap> made = font->TakeNewBitmaps();
  ASSERT_EQ(made.size(), 1u);
  const auto& a = font->Glyph(U'a');
  // The bitmap is waiting for the place its glyph's atlas coordinates name, and shows an outline.
  EXPECT_FLOAT_EQ(a.uvMin.x * FontAtlas::kAtlasSize, float(made[0].x));
  EXPECT_FLOAT_EQ(a.uvMin.y * FontAtlas::kAtlasSize, float(made[0].y));
  EXPECT_FLOAT_EQ(a.size.x, float(made[0].width));
  ASSERT_EQ(made[0].pixels.size(), std::size_t(made[0].width) * std::size_t(made[0].height));
  EXPECT_GT(*std::max_element(made[0].pixels.begin(), made[0].pixels.end()), 128);
  EXPECT_LT(*std::min_element(made[0].pixels.begin(), made[0].pixels.end()), 128);
  EXPECT_TRUE(font->TakeNewBitmaps().empty());  // nothing new since
  LayoutText(*font, "a", 80, rect, TextAnchor::MiddleCenter);  // any size, the same glyph
  EXPECT_EQ(font->glyphCount(), after);
  EXPECT_TRUE(font->TakeNewBitmaps().empty());
}

// The atlas is small: every printable ASCII glyph, with the interface's other characters, must
// still find room, each in its own place.
TEST_F(TextLayoutTest, EveryAsciiGlyphFitsInTheAtlasWithoutOverlapping) {
  std::vector<FontAtlas::Bitmap> placed = font->TakeNewBitmaps();
  for (char32_t c = 33; c < 127; ++c) {
    const auto& g = font->Glyph(c);
    EXPECT_GT(g.size.x, 0) << "glyph " << int(c) << " came out blank";
  }
  for (char32_t c : {U'\u00e9', U'\u2026', U'\u00d7'}) EXPECT_GT(font->Glyph(c).size.x, 0);
  for (FontAtlas::Bitmap& b : font->TakeNewBitmaps()) placed.push_back(std::move(b));
  for (std::size_t i = 0; i < placed.size(); ++i) {
    const FontAtlas::Bitmap& a = placed[i];
    EXPECT_LE(a.x + a.width, FontAtlas::kAtlasSize);
    EXPECT_LE(a.y + a.height, FontAtlas::kAtlasSize);
    for (std::size_t j = 0; j < i; ++j) {
      const FontAtlas::Bitmap& b = placed[j];
      const bool apart = a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y || b.y + b.height <= a.y;
      EXPECT_TRUE(apart) << "bitmaps " << i << " and " << j << " overlap";
    }
  }
}

TEST_F(TextLayoutTest, SizeScalesTheText) {
  const TextBlock small = LayoutText(*font, "Shop", 30, rect, TextAnchor::MiddleCenter);
  const TextBlock large = LayoutText(*font, "Shop", 60, rect, TextAnchor::MiddleCenter);
  EXPECT_NEAR(large.width, 2 * small.width, 0.01f * small.width);
  EXPECT_NEAR(Box(large).height, 2 * Box(small).height, 0.05f * Box(small).height);
}

struct AlignCase {
  TextAnchor anchor;
  int column;  // 0 left, 1 centre, 2 right
  int row;     // 0 top, 1 middle, 2 bottom
};

void PrintTo(const AlignCase& c, std::ostream* os) { *os << "column " << c.column << ", row " << c.row; }

class TextAlignment : public TextLayoutTest, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(TextAlignment, PlacesTheTextInItsRectangle) {
  const AlignCase c = GetParam();
  const PixelRect ink = Box(LayoutText(*font, "Menu", 50, rect, c.anchor));
  const float inkCentreX = ink.x + ink.width / 2;
  const float inkCentreY = ink.y + ink.height / 2;
  // Inside the rectangle, on the side that was asked for.
  EXPECT_GE(ink.x, rect.x - 5);
  EXPECT_LE(ink.x + ink.width, rect.x + rect.width + 5);
  EXPECT_GE(ink.y, rect.y - 5);
  EXPECT_LE(ink.y + ink.height, rect.y + rect.height + 5);
  const float third = rect.width / 3;
  EXPECT_GE(inkCentreX, rect.x + third * c.column - 1) << "column";
  EXPECT_LE(inkCentreX, rect.x + third * (c.column + 1) + 1) << "column";
  const float thirdY = rect.height / 3;
  const float fromTop = rect.y + rect.height - inkCentreY;
  EXPECT_GE(fromTop, thirdY * c.row - 1) << "row";
  EXPECT_LE(fromTop, thirdY * (c.row + 1) + 1) << "row";
}

INSTANTIATE_TEST_SUITE_P(TextLayout, TextAlignment,
                         ::testing::Values(AlignCase{TextAnchor::UpperLeft, 0, 0},
                                           AlignCase{TextAnchor::UpperCenter, 1, 0},
                                           AlignCase{TextAnchor::UpperRight, 2, 0},
                                           AlignCase{TextAnchor::MiddleLeft, 0, 1},
                                           AlignCase{TextAnchor::MiddleCenter, 1, 1},
                                           AlignCase{TextAnchor::MiddleRight, 2, 1},
                                           AlignCase{TextAnchor::LowerLeft, 0, 2},
                                           AlignCase{TextAnchor::LowerCenter, 1, 2},
                                           AlignCase{TextAnchor::LowerRight, 2, 2}));

TEST_F(TextLayoutTest, CentredTextIsCentred) {
  const PixelRect ink = Box(LayoutText(*font, "OXO", 60, rect, TextAnchor::MiddleCenter));
  EXPECT_NEAR(ink.x + ink.width / 2, rect.x + rect.width / 2, 3);
  EXPECT_NEAR(ink.y + ink.height / 2, rect.y + rect.height / 2, 4);
}

TEST_F(TextLayoutTest, LongTextWrapsBetweenWordsAndLineBreaksAreKept) {
  const PixelRect narrow{0, 0, 260, 400};
  const TextBlock wrapped = LayoutText(*font, "watch an advert for coins", 40, narrow, TextAnchor::UpperLeft);
  EXPECT_GT(wrapped.lines, 1);
  EXPECT_LE(wrapped.width, narrow.width);
  for (const GlyphQuad& q : wrapped.quads) EXPECT_LE(q.max.x, narrow.width + 4);
  EXPECT_EQ(LayoutText(*font, "a\r\nb", 40, rect, TextAnchor::UpperLeft).quads.size(), 2u);
  const TextBlock broken = LayoutText(*font, "a\nb\n\nc", 40, rect, TextAnchor::UpperLeft);
  EXPECT_EQ(broken.lines, 4);
  ASSERT_EQ(broken.quads.size(), 3u);
  // Each line lower than the one before; the empty line leaves a gap twice as tall.
  const float step = broken.quads[0].min.y - broken.quads[1].min.y;
  EXPECT_GT(step, 30);
  EXPECT_NEAR(broken.quads[1].min.y - broken.quads[2].min.y, 2 * step, 4);
  // A single word too long for the line is cut rather than spilling out.
  const TextBlock word = LayoutText(*font, "Congratulations", 40, PixelRect{0, 0, 120, 400}, TextAnchor::UpperLeft);
  EXPECT_GT(word.lines, 1);
  for (const GlyphQuad& q : word.quads) EXPECT_LE(q.max.x, 124);
}

TEST_F(TextLayoutTest, MissingGlyphsStillTakeSpace) {
  // A code point the font lacks shows as the font's box instead of vanishing.
  const TextBlock b = LayoutText(*font, "a\U000F0000b", 40, rect, TextAnchor::MiddleLeft);
  EXPECT_EQ(b.quads.size(), 3u);
}
