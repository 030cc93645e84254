/*
 * Drives a headless game process over a line protocol and judges the save it leaves behind. A run
 * goes Start, then Ask or WaitSaved as often as needed, then Finish; each Ask sends one command
 * and reads one line, so answers pair with commands by order alone. Failures come back as values,
 * an object with an "error" key or -1, so a campaign can count them and go on. ReadSave and
 * AsideCopies need only the data folder, not a run.
 */
#include "tools/storage/GameRun.h"

#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "fuzz/MemoryFiles.h"
#include "platform/backends/desktop/SafeFiles.h"
#include "platform/services/SettingsStore.h"

namespace storage {

namespace fs = std::filesystem;

bool GameRun::Start(const std::string& game, const fs::path& data, const std::vector<std::string>& args,
                    const fs::path& errorsPath, const char* faults, const std::vector<std::string>& wrapper) {
  // The child takes the variable from this process's environment, so it is set before the start
  // and removed after it, or a later child would inherit the faults.
  if (faults)
    ::setenv("DIMROLL_FILE_FAULTS", faults, 1);
  else
    ::unsetenv("DIMROLL_FILE_FAULTS");
  errors = errorsPath;
  // The wrapper's words come first, so that it is the program started and the game's command line
  // is its argument.
  std::vector<std::string> argv = wrapper;
  for (const std::string& part : {game, std::string("--headless"), std::string("--data"), data.string()})
    argv.push_back(part);
  argv.insert(argv.end(), args.begin(), args.end());
  std::string error;
  const bool started = process.Start(argv, errors.string(), error);
  ::unsetenv("DIMROLL_FILE_FAULTS");
  return started;
}

nlohmann::json GameRun::Ask(const std::string& command, int timeoutMs) {
  if (!process.Send(command, timeoutMs)) return {{"error", "not sent: " + command}};
  std::string line;
  if (process.ReadLine(line, timeoutMs) != monkey::GameProcess::ReadResult::Line)
    return {{"error", "no answer to " + command}};
  // With exceptions off, a malformed line gives a discarded value instead of a throw.
  nlohmann::json answer = nlohmann::json::parse(line, nullptr, false);
  return answer.is_discarded() ? nlohmann::json{{"error", "not JSON: " + line.substr(0, 200)}} : answer;
}

bool GameRun::WaitSaved(int timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  do {
    const nlohmann::json status = Ask("store status");
    // A failed Ask ends the wait at once instead of using up the time.
    if (status.contains("error")) return false;
    // An answer without "pending" counts as still pending.
    if (status.value("pending", true) == false) return true;
    Ask("step");  // the outcome of a save is taken at the end of a frame
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  } while (std::chrono::steady_clock::now() < deadline);
  return false;
}

int GameRun::Finish(int timeoutMs) {
  bool timedOut = false;
  const int status = process.Finish(timeoutMs, timedOut);
  if (timedOut) return -1;
  // A run ended by SIGKILL (9) gives 128 + 9 = 137, the form the campaigns compare with.
  return WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
}

std::optional<int> SavedState::Int(const std::string& key) const {
  // The key is checked first because operator[] on a const object must not be given a missing key.
  if (!values.contains(key) || !values[key].is_number_integer()) return std::nullopt;
  return values[key].get<int>();
}

SavedState ReadSave(const fs::path& data) {
  SavedState state;
  const std::string path = (data / "settings.txt").string();
  const platform::FileRead read = platform::desktop::ReadRegularFile(path, platform::SettingsStore::kMaxFileBytes);
  // No file is a new player's state: present stays false and whole stays true. Any other failed
  // read counts as not whole.
  if (read.result == platform::FileRead::Result::Missing) return state;
  state.present = true;
  if (!read.ok()) {
    state.whole = false;
    state.problem = read.error;
    return state;
  }
  // The store's own loader, on a copy in memory: nothing on disk is touched.
  fuzz::MemoryFiles copy;
  copy.files[path] = read.bytes;
  platform::SettingsStore store;
  store.Open(&copy, path, [&](const std::string& line) { state.problem = line; });
  // A single line reported by the loader marks the save as not whole; problem keeps the last one.
  state.whole = state.problem.empty();
  for (const auto& [key, entry] : store.All()) {
    if (entry.kind == platform::SettingsStore::ValueKind::Int)
      state.values[key] = entry.intValue;
    else
      state.values[key] = entry.stringValue;
  }
  return state;
}

int AsideCopies(const fs::path& data) {
  int count = 0;
  std::error_code ignored;
  // If the folder can't be opened, the iterator is already at its end and the count is 0.
  for (const auto& entry : fs::directory_iterator(data, ignored))
    if (entry.path().filename().string().rfind("settings.txt.corrupt-", 0) == 0) ++count;
  return count;
}

}  // namespace storage
