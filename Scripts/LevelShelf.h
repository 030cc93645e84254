#pragma once
// The player's own levels, kept on the device, as the editor sees them. The store behind it (a
// file in the data folder, the browser's storage) is the scene's business.
#include <string>
#include <vector>

#include "Scripts/EditorSession.h"

struct ShelfEntry {
  int id = 0;
  std::string name;
};

class LevelShelf {
 public:
  virtual ~LevelShelf() = default;
  // The kept levels, the one changed last first.
  virtual std::vector<ShelfEntry> Entries() const = 0;
  // Fills `draft` with a kept level; false when there is no such level.
  virtual bool Read(int id, LevelDraft& draft) const = 0;
  // Keeps the session's draft: under its entry, or as a new entry (then the session learns its
  // id and name). False with a message when it cannot be kept (the shelf is full, the store
  // cannot be written).
  virtual bool Keep(EditorSession& session, std::string& error) = 0;
  virtual bool Rename(int id, const std::string& name, std::string& error) = 0;
  virtual bool Delete(int id, std::string& error) = 0;
};
