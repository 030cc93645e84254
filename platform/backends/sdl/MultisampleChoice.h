#pragma once
// Whether the window's frames are multisampled. Smoothing the block edges by multisampling is
// nearly free where a GPU does it, but a software renderer (an emulator, a phone without a
// working GPU driver, a machine with no display) pays for every sample: about a third of the
// frame, and as much memory again for the frame itself.
#include <string_view>

#include "platform/backends/protocol/Multisampling.h"

namespace platform::sdl {

// A software renderer, as the GL renderer string names it ("llvmpipe (LLVM 15.0.6, 256 bits)",
// "softpipe", "SwiftShader Device", "Software Rasterizer", ...).
bool IsSoftwareRenderer(std::string_view glRenderer);

// Samples per pixel for `mode`: `samples` when on (forced, or automatic on a GPU), else 0.
int ChooseSamples(Multisampling mode, std::string_view glRenderer, int samples);

}  // namespace platform::sdl
