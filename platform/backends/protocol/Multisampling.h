#pragma once

namespace platform {

// --multisampling: how the window smooths the edges of blocks. Auto multisamples on a GPU and not
// on a software renderer; on and off force either.
enum class Multisampling { Auto, On, Off };

}  // namespace platform
