#pragma once
// What the storage campaigns share: one run of the headless game on a data folder, asked one
// command at a time, and what a later start would find in that folder.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "tools/monkey/GameProcess.h"

namespace storage {

struct GameRun {
  monkey::GameProcess process;
  std::filesystem::path errors;

  // Starts `game --headless --data DATA ARGS...`, with `faults` as DIMROLL_FILE_FAULTS.
  bool Start(const std::string& game, const std::filesystem::path& data, const std::vector<std::string>& args,
             const std::filesystem::path& errors, const char* faults = nullptr,
             const std::vector<std::string>& wrapper = {});
  // One command and its answer; an error object when none came.
  nlohmann::json Ask(const std::string& command, int timeoutMs = 30000);
  // Asks `store status` until no change of progress is pending (true) or `timeoutMs` passed. The
  // headless game runs its frames far faster than a disk flushes, so a save is confirmed only by
  // waiting for it, as a player's pause would.
  bool WaitSaved(int timeoutMs = 5000);
  // The exit status, or 128 + the signal that ended the run; -1 when it had to be killed.
  int Finish(int timeoutMs = 60000);
};

// What the game would find in the data folder: whether the save is whole (or absent), and its
// values. Read as the store reads, without taking the folder or moving anything.
struct SavedState {
  bool present = false;
  bool whole = true;
  std::string problem;
  std::optional<int> Int(const std::string& key) const;
  nlohmann::json values = nlohmann::json::object();
};
SavedState ReadSave(const std::filesystem::path& data);

// The damaged copies kept beside the save (settings.txt.corrupt-N).
int AsideCopies(const std::filesystem::path& data);

}  // namespace storage
