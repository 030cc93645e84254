/*
 * Converts a bit set of lessons to space-separated words and back, with one word table serving
 * both directions.
 */
#include "Scripts/CoachLessons.h"

#include <set>
#include <sstream>

namespace {

// Indexed by Lesson value, so the order must match the enum; a word containing a space would be
// split when read back.
constexpr std::string_view kWords[kLessonCount] = {"swipe",  "view",    "depth",  "axis",
                                                   "hollow", "rotator", "pickup", "forklift"};

// The lesson a word names, or -1.
int LessonOf(std::string_view word) {
  for (int i = 0; i < kLessonCount; ++i)
    if (kWords[i] == word) return i;
  return -1;
}

}  // namespace

std::string_view LessonWord(Lesson lesson) { return kWords[static_cast<int>(lesson)]; }

unsigned ParseTaught(const std::string& saved) {
  unsigned taught = 0;
  std::istringstream words(saved);
  for (std::string word; words >> word;)
    if (const int lesson = LessonOf(word); lesson >= 0) taught |= LessonBit(static_cast<Lesson>(lesson));
  return taught;
}

std::string WriteTaught(unsigned taught, const std::string& previous) {
  std::string out;
  auto add = [&out](std::string_view word) {
    if (!out.empty()) out += ' ';
    out += word;
  };
  for (int i = 0; i < kLessonCount; ++i)
    if (taught & LessonBit(static_cast<Lesson>(i))) add(kWords[i]);
  // Known words come from the bits alone, so a cleared lesson is not revived; the set drops
  // repeats. With taught 5 and previous "view glow glow", the result is "swipe depth glow".
  std::set<std::string> kept;
  std::istringstream words(previous);
  for (std::string word; words >> word;)
    if (LessonOf(word) < 0 && kept.insert(word).second) add(word);
  return out;
}
