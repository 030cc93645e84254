#pragma once
// The saved settings store: everything of the game that outlives a run (progress, coins, owned
// and worn skins, ...) as a flat map from byte-string keys to a 32-bit integer or a string.
//
// The game only reads and writes values; keeping them on disk is the store's business. The
// engine calls Tick at the end of every frame, which hands the whole map to the backend's
// FileSystem when something changed (written on another thread where the backend can, so a
// frame never waits for the disk) and picks up how the last save went. A save file that cannot
// be trusted is never loaded half-way and never overwritten: it is moved aside for a developer
// to inspect and the player starts afresh. A save that cannot be read (an I/O error, no
// permission) is not damaged: it is left where it is and never written over in this run.
//
// Whenever progress is not being kept (a save fails, the data folder is unusable, another copy
// of the game owns the folder), Notice() says so and why, in words for the player, and the
// store keeps trying where trying can help; the values live on in memory meanwhile.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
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

  // The largest settings file: the loader refuses a longer one unread, and the store never
  // writes one (the game's own values take a few hundred bytes).
  static constexpr std::size_t kMaxFileBytes = 1 << 20;

  // Loads `path` through `fs`, replacing whatever the store held, after making its folder and
  // claiming it for this copy of the game. A missing file is an empty store. A file that is not
  // a complete, valid store (or is not a regular file, or is larger than kMaxFileBytes) is
  // renamed to the first free path + ".corrupt-N" (N = 1, 2, ...), the store starts empty and one
  // line goes to `log`. If such a file cannot be moved aside, or cannot be read at all, the store
  // lives in memory for this run so that the file is kept as it is. A null `fs` keeps the store
  // in memory only, with no notice.
  void Open(FileSystem* fs, std::string path, std::function<void(const std::string&)> log);
  // No place to keep progress at all: the store lives in memory and Notice() gives `why`.
  void OpenInMemory(std::string why, std::function<void(const std::string&)> log);

  // The game's five operations. Reading a key of the other kind gives the default; writing a
  // key of the other kind replaces it with the new kind.
  int GetInt(const std::string& key) const;
  void SetInt(const std::string& key, std::int32_t value);
  std::string GetString(const std::string& key) const;
  void SetString(const std::string& key, const std::string& value);
  bool HasKey(const std::string& key) const;

  // A key kept for the record only (the colour index): a change of it alone starts no save; it
  // goes to the file with the next save and with the last one of the run.
  void MarkRecordOnly(const std::string& key);

  // For the automation protocol: one entry with its kind, and every entry in key order
  // (byte-wise).
  std::optional<Entry> Find(const std::string& key) const;
  std::vector<std::pair<std::string, Entry>> All() const;

  // True while some change has not reached the file yet. Writing a value a key already holds
  // changes nothing, so the frequent rewrites of unchanged flags cost no disk writes.
  bool Dirty() const { return dirty_ || recordDirty_ || inFlight_; }
  // The same without the values kept for the record only: whether a kill now could lose progress.
  bool ProgressPending() const { return dirty_ || inFlight_; }

  // The end of a frame at game time `now` (seconds): follows the folder's owner, takes the
  // outcome of a save under way, and starts a save when something changed. A failed save is
  // tried again after a pause that grows from one second to half a minute while it keeps
  // failing; its first failure and each new reason are logged.
  void Tick(double now);
  // Saves now and waits for it (the last save of a run, and tools): true when every change is
  // on disk, or when the store was meant to live in memory (no FileSystem given).
  bool Flush();

  // Empty while progress is kept; otherwise, for the player, that it is not and why.
  std::string Notice() const;
  // Who writes in the data folder, as last seen: other keepers of the player's files there
  // write only while it is Us.
  FolderOwner Owner() const { return owner_; }

 private:
  void Reset();
  void Put(const std::string& key, Entry entry);
  void Log(const std::string& line) const;
  void Load();
  // Reads the save, and deals with one that is not whole as a start does (kept where it is when
  // it cannot be read, moved aside when damaged); gives the values of a whole one.
  std::optional<std::map<std::string, Entry>> ReadSave();
  void Reload();
  // Moves an untrusted file out of the way; on failure the store stops writing for the run.
  void MoveAside(const std::string& reason);
  void FollowOwner();
  bool CanWrite() const;
  void StartSave(double now);
  void Saved(const FileResult& result, double now);

  std::map<std::string, Entry> entries_;
  std::set<std::string> recordOnly_;
  FileSystem* fs_ = nullptr;  // null: nothing is written
  std::string path_;
  std::function<void(const std::string&)> log_;
  std::unique_ptr<FolderClaim> claim_;
  FolderOwner owner_ = FolderOwner::Us;
  bool dirty_ = false;        // a change that starts a save
  bool recordDirty_ = false;  // only record-only keys changed
  bool inFlight_ = false;     // a save was started and its outcome not yet taken
  std::string held_;          // why nothing is written in this run, for the player ("" : writing)
  std::string failure_;       // why the last save failed ("" : it did not)
  double retryAt_ = 0;
  double retryPause_ = 1;
};

}  // namespace platform
