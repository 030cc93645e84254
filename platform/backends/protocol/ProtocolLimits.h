#pragma once
// Bounds of the automation protocol, far beyond anything a real script needs, so that a typing
// slip (`step 1000000000`, `wait 1e12`) or a runaway tool gets an error at once instead of a
// game that runs for hours without answering.
#include <cstddef>

namespace platform {

// Frames that one `step` or `wait` may run: at the default 60 frames a second, 46 hours.
inline constexpr long long kMaxFramesPerCommand = 10'000'000;
// Game time that one `wait` may ask for: a day.
inline constexpr double kMaxWaitSeconds = 86400;
// The shortest frame time `--dt` takes: one second of game time (the length of the game's own
// waits) must fit in one command's frames.
inline constexpr double kMinFrameTime = 1.0 / static_cast<double>(kMaxFramesPerCommand);
// The longest command line, in bytes, line break excluded; a longer one is refused and never
// held whole.
inline constexpr std::size_t kMaxLineBytes = 64 * 1024;

}  // namespace platform
