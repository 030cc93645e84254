#pragma once
// The game as the window benchmarks run it: the game scene on a 10 x 3 x 5 slab of 150 blocks
// (the size of the side-by-side scene), scripted to draw a number of frames and quit, with a
// report after the first frame and after the last.
#include <filesystem>
#include <string>
#include <vector>

namespace bench {

// The command line that runs `game` on the slab with the protocol commands of `script`; the level,
// the script and the saved-settings folder are written into `folder`.
std::vector<std::string> SlabGameCommand(const std::string& game, const std::filesystem::path& folder,
                                         const std::string& script);

// Draws `frames` frames, answering after the first and the last with the frame's number, and quits.
std::string FramesScript(int frames);

}  // namespace bench
