#pragma once
// The player's own levels, kept in one text file in the data folder (the browser's storage in
// the page), through the backend's file layer and its crash-safe whole-file writes:
//
//   dimroll-levels 1
//   level 3 My tower
//   Rotators 1
//   Forklifts 0
//   SpawnPoint 0 0 0
//   ...
//   end
//
// one entry per level, the one changed last first; its body is the level's own text. Nothing the
// player makes reaches a path or the settings store: names are cut to a few plain characters,
// levels keep to the editor's limits, and the number of levels is bounded. A file that holds
// anything else (damaged, cut short, too long, from a newer game) is read as far as its entries
// are sound and moved aside, never overwritten: the good entries are written afresh at the next
// change. Without a file layer the levels live in memory for the run.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Scripts/LevelShelf.h"
#include "platform/services/FileSystem.h"
#include "scenes/LevelFile.h"

class MyLevels final : public LevelShelf {
 public:
  static constexpr std::size_t kMaxLevels = 50;
  static constexpr std::size_t kMaxNameLength = 20;
  // The longest file read: every level at the editor's largest size, with room to spare.
  static constexpr std::size_t kMaxFileBytes = 4u << 20;

  // `log` gets one line for a file that had to be moved aside or could not be written. `owner`
  // says who writes in the data folder (the settings store follows it): nothing is written
  // unless it is this copy of the game, and a file read while another copy could still change
  // it is read again before this copy first changes it. Without `owner`, this copy writes.
  MyLevels(platform::FileSystem* files, std::string path, std::function<void(const std::string&)> log = {},
           std::function<platform::FolderOwner()> owner = {});

  std::vector<ShelfEntry> Entries() const override;
  bool Read(int id, LevelDraft& draft) const override;
  bool Keep(EditorSession& session, std::string& error) override;
  bool Rename(int id, const std::string& name, std::string& error) override;
  bool Delete(int id, std::string& error) override;

  // A name as it is kept: letters, digits, spaces and a few signs, at most kMaxNameLength
  // characters; "" when nothing of it is left.
  static std::string CleanName(std::string_view name);
  // "Level N" with the smallest N that no kept level is called.
  std::string FreshName() const;
  // The file's text for these levels, and the levels of a file's text; false when the text held
  // anything that is not a sound entry (the sound ones are still read).
  struct Entry {
    int id = 0;
    std::string name;
    LevelFile level;
  };
  static std::string Format(const std::vector<Entry>& entries);
  static bool Parse(std::string_view text, std::vector<Entry>& entries, std::string& problem);

 private:
  void Load();
  bool Owned() const;
  // Before a change: false (with why) while another copy may write; reads the file again when
  // it was read while another copy could change it.
  bool ReadyToChange(std::string& error);
  bool Write(std::string& error);
  Entry* Find(int id);
  const Entry* Find(int id) const;

  platform::FileSystem* files_;
  std::string path_;
  std::function<void(const std::string&)> log_;
  std::function<platform::FolderOwner()> owner_;
  std::vector<Entry> entries_;
  bool readWhileOwned_ = true;  // the entries were read while no other copy could write
  bool writable_ = true;        // false while a file that could not be moved aside is kept as it is
  bool failing_ = false;        // the last write failed, and was said
};
