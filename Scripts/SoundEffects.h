#pragma once
// The game's sound effects: every clip it plays, by name, and the one way its components play
// them, which follows the pause menu's sound switch (CubeMovement::sfxOn). Nothing plays while an
// advert covers the screen (the engine drops it).
#include <string>

namespace sounds {

inline constexpr const char* kRoll = "roll";        // a roll, a climb or a climb down has ended
inline constexpr const char* kCollect = "collect";  // a floating rotator taken
inline constexpr const char* kFlash = "flash";      // a rotator placed
inline constexpr const char* kRotate = "rotate";    // a rotator turns the cube's neighbours
inline constexpr const char* kLift = "lift";        // a forklift lifts the block under the cube
inline constexpr const char* kBump = "bump";        // a stroke the level refuses
inline constexpr const char* kClick = "click";      // any control pressed
inline constexpr const char* kWin = "win";          // a level finished for the first time
inline constexpr const char* kDone = "done";        // a level finished again
inline constexpr const char* kCoin = "coin";        // coins counted into a balance
inline constexpr const char* kChest = "chest";      // a chest opened

inline constexpr const char* kAll[] = {kRoll,  kCollect, kFlash, kRotate, kLift, kBump,
                                       kClick, kWin,     kDone,  kCoin,   kChest};

// Plays the clip when sound effects are on.
void Play(const std::string& clip);

}  // namespace sounds
