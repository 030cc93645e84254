/*
 * Fills the level set in index order, taking each text from the override folder if it is there and
 * from the built-in table otherwise. Each text is parsed and then checked before it is stored, and
 * the first failure ends the loading.
 */
#include "scenes/LevelLibrary.h"

#include <cstdio>

#include "scenes/BuiltinLevels.h"
#include "scenes/LevelCheck.h"

std::string LevelFileName(int index) {
  // Index 7 gives "07.level", whose eight characters and terminator fit easily.
  char name[16];
  std::snprintf(name, sizeof name, "%02d.level", index);
  return name;
}

bool LoadLevelSet(platform::FileSystem* files, const std::string& overrideDir, LevelSet& levels,
                  std::string& error) {
  for (int i = 0; i < kLevelCount; ++i) {
    const std::string name = LevelFileName(i);
    std::string text;
    std::string shownName = "scenes/levels/" + name;
    bool found = false;
    if (files && !overrideDir.empty()) {
      const std::string path = overrideDir + "/" + name;
      platform::FileRead read = files->ReadFile(path, kMaxLevelFileBytes);
      switch (read.result) {
        case platform::FileRead::Result::Read:
          text = std::move(read.bytes);
          // From here on the parse and check messages name the override, not the built-in file.
          shownName = path;
          found = true;
          break;
        case platform::FileRead::Result::Missing:
          break;
        case platform::FileRead::Result::TooLarge:
          error = path + ": too large for a level file (" + read.error + ")";
          return false;
        case platform::FileRead::Result::NotAFile:
        case platform::FileRead::Result::Failed:
          // The player asked for this file; playing the built-in level instead would hide that
          // their level never loaded.
          error = path + ": can't be read (" + read.error + ")";
          return false;
      }
    }
    if (!found && kBuiltinLevelTexts[i]) {
      text = kBuiltinLevelTexts[i];
      found = true;
    }
    if (!found) {
      error = shownName + ": no such level file";
      return false;
    }
    LevelFile parsed;
    if (!ParseLevelFile(text, shownName, parsed, error) || !CheckLevel(parsed, shownName, error))
      return false;
    // Levels stored before a failure stay replaced, so after a false result `levels` may be a mix
    // of old and new.
    levels[static_cast<std::size_t>(i)] = std::move(parsed);
  }
  return true;
}
