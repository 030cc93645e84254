// The file of the player's own levels, as any bytes on the device may hold it. Whatever it holds,
// every level read keeps to the editor's limits under a clean name and an id of its own; a file
// that was not wholly sound is kept aside as it was, never written over; and what is written next
// reads back as exactly the levels that were kept.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "fuzz/MemoryFiles.h"
#include "scenes/EditorLevels.h"
#include "scenes/MyLevels.h"

namespace {

constexpr const char* kPath = "data/levels.txt";

void Require(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "levels file property broken: %s\n", what);
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  fuzz::MemoryFiles files;
  files.files[kPath] = text;
  MyLevels shelf(&files, kPath);

  std::set<int> ids;
  for (const ShelfEntry& entry : shelf.Entries()) {
    Require(!entry.name.empty() && MyLevels::CleanName(entry.name) == entry.name, "a name that is not clean");
    Require(ids.insert(entry.id).second, "two levels of one id");
    LevelDraft draft(EditorLimits());
    Require(shelf.Read(entry.id, draft), "a level listed but not read");
  }
  Require(shelf.Entries().size() <= MyLevels::kMaxLevels, "more levels than the shelf holds");
  const bool movedAside = files.files.count(std::string(kPath) + ".corrupt-1") > 0;
  if (movedAside)
    Require(files.files.at(std::string(kPath) + ".corrupt-1") == text, "the file kept aside changed");
  if (!movedAside) Require(files.files.at(kPath) == text, "a file was changed by reading it");

  // Keep one more level (where there is room): the file then reads back as the same levels.
  EditorSession session;
  session.draft = std::make_shared<LevelDraft>(EditorLimits());
  LoadDraft(StarterLevel(), *session.draft);
  std::string error;
  const std::size_t before = shelf.Entries().size();
  if (shelf.Keep(session, error)) {
    Require(shelf.Entries().size() == before + 1, "a kept level is not listed");
    MyLevels again(&files, kPath);
    Require(again.Entries().size() == shelf.Entries().size(), "the written file lost levels");
    for (const ShelfEntry& entry : shelf.Entries()) {
      LevelDraft written(EditorLimits()), read(EditorLimits());
      Require(shelf.Read(entry.id, written) && again.Read(entry.id, read), "a level not read back");
      Require(written.pieces() == read.pieces(), "a level read back changed");
      Require(written.stock(DraftStock::Rotators) == read.stock(DraftStock::Rotators) &&
                  written.stock(DraftStock::Forklifts) == read.stock(DraftStock::Forklifts),
              "a level's stocks read back changed");
    }
    if (movedAside)
      Require(files.files.at(std::string(kPath) + ".corrupt-1") == text,
              "the file kept aside was written over");
  } else {
    Require(before == MyLevels::kMaxLevels, "a level could not be kept with room for it");
  }
  return 0;
}
