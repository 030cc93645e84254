#pragma once
// The saved settings store: everything of the game that outlives a run (progress, coins, owned
// and worn skins, ...) as a flat map from byte-string keys to a 32-bit integer or a string.
//
// The game only reads and writes values; keeping them on disk is the store's business. The
// engine calls Flush at the end of every frame, which writes the whole map through the
// backend's FileSystem only when something changed. A save file that cannot be trusted is
// never loaded half-way and never overwritten: it is moved aside for a developer to inspect and
// the player starts afresh.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/services/FileSystem.h"

namespace platform {

class SettingsStore {
 public:
  enum class ValueKind { Int, String };
  struct Entry {
    ValueKind kind = ValueKind::Int;
    std::int32_t intValue = 0;   // meaningful when kind is Int
    std::string stringValue;     // meaningful when kind is String
    bool operator==(const Entry&) const = default;
  };

  // Loads `path` through `fs`, replacing whatever the store held. A missing file is an empty
  // store. A file that is not a complete, valid store is renamed to the first free
  // path + ".corrupt-N" (N = 1, 2, ...), the store starts empty and one line goes to `log`.
  // If such a file cannot be moved aside, the store stays in memory for this run so that the
  // file is kept as it is. A null `fs` keeps the store in memory only.
  void Open(FileSystem* fs, std::string path, std::function<void(const std::string&)> log);

  // The game's five operations. Reading a key of the other kind gives the default; writing a
  // key of the other kind replaces it with the new kind.
  int GetInt(const std::string& key) const;
  void SetInt(const std::string& key, std::int32_t value);
  std::string GetString(const std::string& key) const;
  void SetString(const std::string& key, const std::string& value);
  bool HasKey(const std::string& key) const;

  // For the automation protocol: one entry with its kind, and every entry in key order
  // (byte-wise).
  std::optional<Entry> Find(const std::string& key) const;
  std::vector<std::pair<std::string, Entry>> All() const;

  // True while some change has not reached the file yet. Writing a value a key already holds
  // changes nothing, so the frequent rewrites of unchanged flags cost no disk writes.
  bool Dirty() const { return dirty_; }
  // Writes the whole store when dirty. False when the write failed: the changes stay dirty
  // and the next Flush tries again; the first failure of a run of failures is logged. With
  // no file (Open never called, or the file could not be moved aside) it writes nothing and
  // returns true.
  bool Flush();

 private:
  void Put(const std::string& key, Entry entry);
  void Log(const std::string& line) const;
  // Moves an untrusted file out of the way; false when no free name was found or the rename
  // failed.
  bool MoveAside(const std::string& reason);

  std::map<std::string, Entry> entries_;
  FileSystem* fs_ = nullptr;  // null: nothing is written
  std::string path_;
  std::function<void(const std::string&)> log_;
  bool dirty_ = false;
  bool failing_ = false;  // the last Flush failed; its failure is already logged
};

}  // namespace platform
