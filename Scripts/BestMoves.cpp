/*
 * Both functions split the saved line at its commas; recording first asks BestMoves for the old
 * count, then replaces one entry and joins the line again.
 */
#include "Scripts/BestMoves.h"

#include <vector>

namespace {

// An empty line still gives one empty entry, and "12,,9" gives three, the middle one empty.
std::vector<std::string> Entries(const std::string& line) {
  std::vector<std::string> entries(1);
  for (char c : line) {
    if (c == ',')
      entries.emplace_back();
    else
      entries.back() += c;
  }
  return entries;
}

// At most four digits keeps the value within 9999, and refusing a leading zero makes "0" and "012"
// read as none.
std::optional<int> Count(const std::string& entry) {
  if (entry.empty() || entry.size() > 4 || entry[0] == '0') return std::nullopt;
  int value = 0;
  for (char c : entry) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

std::optional<int> BestMoves(const platform::SettingsStore& store, int levelIndex) {
  if (levelIndex < 0 || !store.HasKey(kBestMovesKey)) return std::nullopt;
  const std::vector<std::string> entries = Entries(store.GetString(kBestMovesKey));
  const auto at = static_cast<std::size_t>(levelIndex);
  return at < entries.size() ? Count(entries[at]) : std::nullopt;
}

bool RecordBestMoves(platform::SettingsStore& store, int levelIndex, int moves) {
  if (levelIndex < 0 || moves < 1 || moves > kMaxCountedMoves) return false;
  const std::optional<int> saved = BestMoves(store, levelIndex);
  if (saved && *saved <= moves) return false;
  std::vector<std::string> entries =
      store.HasKey(kBestMovesKey) ? Entries(store.GetString(kBestMovesKey)) : std::vector<std::string>(1);
  const auto at = static_cast<std::size_t>(levelIndex);
  // Levels skipped over get empty entries: 9 moves at index 3 on the line "12" saves "12,,,9".
  if (entries.size() <= at) entries.resize(at + 1);
  entries[at] = std::to_string(moves);
  std::string line;
  for (std::size_t i = 0; i < entries.size(); ++i) line += (i ? "," : "") + entries[i];
  store.SetString(kBestMovesKey, line);
  return true;
}
