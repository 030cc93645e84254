#pragma once
// Turns a solution into commands of the game's automation protocol, so that the headless game
// can play it back: strokes as touches at the screen centre, the control buttons as clicks, and
// a wait after each for the roll, the camera blend or the lift to end.
#include <string>
#include <vector>

#include "Scripts/PuzzleWorld.h"

// Where a stroke starts and how far it travels, in screen pixels (y up): the centre of the
// default 1080x2340 screen, well past the swipe threshold.
inline constexpr int kStrokeX = 540;
inline constexpr int kStrokeY = 1170;
inline constexpr int kStrokeLength = 100;

// The screen direction of a stroke, as (dx, dy) in units of kStrokeLength, that gives the
// direction word of `action` while the camera pair of `activeAxis` is in use (0: the x pair,
// whose 3D camera looks along +z; 1: the z pair, looking along +x).
struct StrokeDirection {
  int dx, dy;
};
StrokeDirection StrokeFor(Action action, int activeAxis);

// One command per line, '#' lines naming each action, for a level started fresh in the game
// scene (the x camera pair in use): an opening wait for the scene's fade-in, every action, and a
// closing wait past the finish's one-second level change followed by `state`.
std::vector<std::string> ReplayScript(const std::vector<Action>& solution, int levelIndex);
