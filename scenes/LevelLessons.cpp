/*
 * Gives a level its set of lesson bits in one of two ways. CampaignLessons turns a fixed table of
 * words, one row per level index, into bits once and then hands out the same array.
 * LessonsOfContents works the bits out afresh from the pieces and stocks of the level it is given.
 */
#include "scenes/LevelLessons.h"

#include "Scripts/CoachLessons.h"

const std::array<unsigned, kLevelCount>& CampaignLessons() {
  // The lambda runs on the first call only, and the static array lives until the program ends, so
  // the returned reference stays valid. Raising kLevelCount needs a new row here, since the array
  // would otherwise end in null pointers.
  static const std::array<unsigned, kLevelCount> table = [] {
    // As ParseTaught reads them; the test prints this table afresh when a level changes.
    const char* const words[kLevelCount] = {
        "swipe",                             // 0
        "",                                  // 1
        "",                                  // 2
        "view depth",                        // 3
        "view depth",                        // 4
        "view depth axis",                   // 5
        "view depth axis",                   // 6
        "view depth hollow",                 // 7
        "view depth hollow",                 // 8
        "view axis hollow",                  // 9
        "view depth axis hollow",            // 10
        "rotator",                           // 11
        "rotator",                           // 12
        "view rotator",                      // 13
        "view hollow rotator",               // 14
        "",                                  // 15
        "view depth rotator pickup",         // 16
        "view depth rotator",                // 17
        "view axis rotator",                 // 18
        "view axis rotator",                 // 19
        "view rotator pickup",               // 20
        "rotator forklift",                  // 21
        "view depth forklift",               // 22
        "view depth rotator forklift",       // 23
        "view depth forklift",               // 24
        "view depth forklift",               // 25
        "view depth forklift",               // 26
        "rotator forklift",                  // 27
        "view axis forklift",                // 28
        "view depth axis rotator forklift",  // 29
    };
    std::array<unsigned, kLevelCount> lessons{};
    // A row's position is its level index, so levels that change places must have their rows moved
    // with them.
    for (int i = 0; i < kLevelCount; ++i) lessons[static_cast<std::size_t>(i)] = ParseTaught(words[i]);
    return lessons;
  }();
  return table;
}

unsigned LessonsOfContents(const LevelFile& level) {
  // This bit is set before anything is looked at, so even a level with no pieces has it.
  unsigned lessons = LessonBit(Lesson::Swipe);
  for (const LevelPiece& piece : level.pieces) {
    if (piece.name == "Hollow" || piece.name == "HollowRotator") lessons |= LessonBit(Lesson::Hollow);
    // What is picked up is placed later.
    if (piece.name == "RotatorCollectible") lessons |= LessonBit(Lesson::Pickup) | LessonBit(Lesson::Rotator);
  }
  // A stock that is not named counts as 0 here. A level with one RotatorCollectible and "Forklifts
  // 1" ends with the Swipe, Pickup, Rotator and Forklift bits.
  if (level.rotators.value_or(0) > 0) lessons |= LessonBit(Lesson::Rotator);
  if (level.forklifts.value_or(0) > 0) lessons |= LessonBit(Lesson::Forklift);
  return lessons;
}
