#pragma once
// The ideas the first-time hints teach, and how the player's progress with them is saved.
//
// A level needs some of them (scenes/LevelLessons says which); the Coach shows the hint for each
// one the player has not used yet, and once it is used the idea is "taught" for good. The taught
// ideas are saved under "taught" as their words, separated by spaces ("swipe view depth"), so the
// value reads plainly and a word this version does not know (written by a later one) is kept.
#include <string>
#include <string_view>

enum class Lesson : unsigned char {
  Swipe,     // a stroke rolls the cube
  View,      // the view key: the level seen flat
  Depth,     // back in 3D the cube lands on the block nearest its old depth
  Axis,      // the axis key: the camera turns a quarter round the level
  Hollow,    // hollow blocks are see-through seen flat
  Rotator,   // the rotator key places a rotator under the cube
  Pickup,    // rolling into a floating rotator takes it
  Forklift,  // the forklift key lifts the block under the cube, and the cube
};
inline constexpr int kLessonCount = 8;
constexpr unsigned LessonBit(Lesson lesson) { return 1u << static_cast<unsigned>(lesson); }

// "swipe", "view", "depth", "axis", "hollow", "rotator", "pickup", "forklift": the level
// solver's words where it has one.
std::string_view LessonWord(Lesson lesson);

// The LessonBit set that a saved "taught" value names; words it does not know are skipped.
unsigned ParseTaught(const std::string& saved);
// The value to save for `taught`: its words in lesson order, then the words of `previous` that
// this version does not know, so a later version's progress survives a round trip.
std::string WriteTaught(unsigned taught, const std::string& previous);
