#pragma once
// Memory the process has freed, handed back to the system. A burst of work that allocates much
// and frees it again (the driver compiling a shader program: a software renderer runs a whole
// compiler for it) leaves the freed pages with the C library's allocator, counted against the
// game for the rest of the run; handing them back keeps the game's resident memory to what it
// really holds. A no-op where the C library has no way to do it.
namespace platform::desktop {

void ReturnFreedMemory();

}  // namespace platform::desktop
