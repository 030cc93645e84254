#pragma once
// One copy of the game writes in a data folder at a time. The claim is an exclusive lock on the
// folder itself (flock, advisory: every copy of the game asks for it, nothing else is kept from
// the folder); the kernel lets it go when the process ends however it ends, so a copy that was
// killed never leaves the folder locked. Nothing is written to take it.
//
// Taking the folder, the owner removes the temporary files that a writer killed mid-save left
// there (SafeFiles' `<name>.tmp-XXXXXX`): no other writer can be using them now.
#include <memory>
#include <string>

#include "platform/services/FileSystem.h"

namespace platform::desktop {

std::unique_ptr<FolderClaim> LockFolder(const std::string& folder);

}  // namespace platform::desktop
