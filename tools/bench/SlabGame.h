#pragma once
// The game as the window benchmarks run it: the game scene on a 10 x 3 x 5 slab of 150 blocks
// (the size of the side-by-side scene), scripted to draw a number of frames and quit, with a
// report after the first frame and after the last.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace bench {

// The command line that runs `game` on the slab with the protocol commands of `script`; the level,
// the script and the saved-settings folder are written into `folder`.
std::vector<std::string> SlabGameCommand(const std::string& game, const std::filesystem::path& folder,
                                         const std::string& script);

// The --screen that makes `game` draw `width` x `height` pixels on this display, found by asking
// for that size, reading the size of a screenshot, and asking again in proportion (the window takes
// the screen it is told of in window points, not always in pixels). `report` says what each
// request drew, or why none could be tried; nothing when no request draws that size.
std::optional<std::string> ScreenThatDraws(const std::string& game, const std::filesystem::path& folder,
                                           int width, int height, std::string& report);

// Draws `frames` frames, answering after the first and the last with the frame's number, and quits.
std::string FramesScript(int frames);

}  // namespace bench
