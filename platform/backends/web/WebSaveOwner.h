#pragma once
// One tab of the game owns the save. With the browser's Web Locks (pages served over https or
// from localhost) the first tab holds the lock "dimroll-save:FOLDER" for as long as it lives and
// the others queue for it, so the next one takes over the moment the owner's page goes. Where
// the page has no Web Locks (plain http to a phone on the local network), the tabs agree over a
// BroadcastChannel of the same name: a new tab asks who owns the save, an owner answers, and with
// no answer the asker owns it; two that started at once keep the one with the lower number; the
// owner says so every second, and a follower that hears nothing for three seconds (or hears the
// owner leave) asks again.
//
// A tab that does not own the save follows the owner's saves: local storage tells every other tab
// of the site when an item changes (the "storage" event), and the store reads the save again.
#include <memory>
#include <string>

#include "platform/services/FileSystem.h"

namespace platform::web {

std::unique_ptr<FolderClaim> ClaimSaves(const std::string& folder);

}  // namespace platform::web
