#pragma once
// The property both settings fuzz targets check on a file the loader is handed:
//
// - accepted: the entries survive a save and a reload unchanged, and the save is the very file
//   that was loaded (the format gives every store one spelling);
// - refused: the file is kept aside byte for byte, the store starts empty, and later saves
//   never overwrite the kept copy.
#include <cstdlib>
#include <cstdio>
#include <string>

#include "fuzz/MemoryFiles.h"
#include "platform/services/SettingsStore.h"

namespace fuzz {

inline void Require(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "settings property broken: %s\n", what);
    std::abort();
  }
}

inline void CheckSettingsFile(const std::string& bytes) {
  const std::string path = "data/settings.txt";
  const std::string aside = path + ".corrupt-1";
  MemoryFiles files;
  files.files[path] = bytes;
  int logLines = 0;
  platform::SettingsStore store;
  store.Open(&files, path, [&](const std::string&) { ++logLines; });

  if (files.Exists(path)) {
    // Accepted.
    Require(logLines == 0, "an accepted file was reported as damaged");
    Require(!store.Dirty(), "loading made the store dirty");
    const auto loaded = store.All();
    if (loaded.empty()) return;  // nothing to save: the game writes no file for an empty store
    // The store's own save: a value changed and changed back is written again, and must come out
    // as the very bytes that were loaded.
    const auto& [key, entry] = loaded.front();
    store.SetString(key, entry.stringValue + "x");
    if (entry.kind == platform::SettingsStore::ValueKind::Int)
      store.SetInt(key, entry.intValue);
    else
      store.SetString(key, entry.stringValue);
    Require(store.Flush(), "saving failed");
    Require(files.files[path] == bytes, "an accepted file is not the one spelling the game writes");
    // And the next run reads the same entries back.
    platform::SettingsStore reloaded;
    int reloadLog = 0;
    reloaded.Open(&files, path, [&](const std::string&) { ++reloadLog; });
    Require(reloadLog == 0, "the game's own save was refused");
    Require(reloaded.All() == loaded, "entries changed across a save and a reload");
  } else {
    // Refused.
    Require(logLines == 1, "a refused file was not reported once");
    Require(store.All().empty(), "a refused file left entries behind");
    Require(files.Exists(aside) && files.files[aside] == bytes, "a refused file was not kept aside whole");
    store.SetInt("currentLevel", 3);
    Require(store.Flush(), "saving after a refusal failed");
    Require(files.files[aside] == bytes, "the kept copy was overwritten");
    Require(files.Exists(path), "saving after a refusal wrote nothing");
  }
}

}  // namespace fuzz
