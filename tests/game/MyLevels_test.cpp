// The player's own levels on the device: kept and read back whole, in the order last changed,
// renamed and deleted; names cut to plain characters; and a file that can't be trusted (damaged,
// cut short, hostile, from a newer game, unreadable) loses none of its sound levels and is never
// written over.
#include "scenes/MyLevels.h"

#include <gtest/gtest.h>

#include <map>

#include "scenes/EditorLevels.h"

namespace {

// The tests drive a level shelf over an in-memory file map, so a test can plant a file's text,
// switch on a storage failure and compare the stored bytes afterwards. Sessions built from small
// generated levels go in through Keep, which also fills in the session's id and, if empty, its
// name. What was stored is then mostly checked by opening a second shelf on the same map, which
// has only the file to go by. A shelf reads its file on construction and may move it aside there
// and then, so planted text and failure flags must be in place before the shelf is made.
constexpr const char* kPath = "data/levels.txt";

// Files in memory, with the failures a phone's storage can produce.
class MemoryFiles final : public platform::FileSystem {
 public:
  // A path with no entry returns the default result before the unreadable flag is looked at, so
  // that flag affects only files that exist. A file of exactly maxBytes is still read; one byte
  // more is refused with no data handed over.
  platform::FileRead ReadFile(const std::string& path, std::size_t maxBytes) override {
    using Result = platform::FileRead::Result;
    const auto it = files.find(path);
    if (it == files.end()) return {};
    if (unreadable) return {Result::Failed, "", "no permission"};
    if (it->second.size() > maxBytes) return {Result::TooLarge, "", "too long"};
    return {Result::Read, it->second, ""};
  }
  // A failed write returns before the map is touched, so the old text survives whole, as an atomic
  // write promises.
  platform::FileResult WriteFileAtomic(const std::string& path, const std::string& data) override {
    if (failWrites) return platform::FileResult::Failed("the disk is full");
    files[path] = data;
    return platform::FileResult::Done();
  }
  platform::FileResult Rename(const std::string& from, const std::string& to) override {
    const auto it = files.find(from);
    if (failRenames || it == files.end()) return platform::FileResult::Failed("no permission");
    // Inserting the new key leaves `it` valid, because std::map iterators survive insertion, so
    // the old entry can still be erased after the copy.
    files[to] = it->second;
    files.erase(it);
    return platform::FileResult::Done();
  }
  bool Exists(const std::string& path) override { return files.count(path) > 0; }
  platform::FileResult MakeDirectories(const std::string&) override { return platform::FileResult::Done(); }

  // Public so that tests can plant, damage and count files directly, without going through the
  // shelf.
  std::map<std::string, std::string> files;
  bool failWrites = false, failRenames = false, unreadable = false;
};

// The draft is freshly made for each session, but copies of a session share it through the
// pointer. With no name given, the name stays empty and Keep has to supply one.
EditorSession SessionWith(const LevelFile& level, const std::string& name = "") {
  EditorSession session;
  session.draft = std::make_shared<LevelDraft>(EditorLimits());
  EXPECT_TRUE(LoadDraft(level, *session.draft));
  session.name = name;
  return session;
}

// Builds a level with no two pieces in one cell. Level(3) gives a spawn at 0,0,0, a Hollow at
// 1,0,-1, a Block at 2,0,-2, the collectible at 0,3,0 and the finish at 3,0,0. Tests that place a
// further piece use 0,5,0 or 0,6,0, which are free.
LevelFile Level(int length, int forklifts = 0) {
  LevelFile level;
  level.rotators = 1;
  level.forklifts = forklifts;
  level.pieces.push_back({"SpawnPoint", {0, 0, 0}});
  for (int x = 1; x < length; ++x) level.pieces.push_back({x % 2 ? "Hollow" : "Block", {x, 0, -x}});
  level.pieces.push_back({"RotatorCollectible", {0, 3, 0}});
  level.pieces.push_back({"Finish", {length, 0, 0}});
  return level;
}

// Reads into a new draft, so that the pieces returned come from the shelf alone. The check is
// EXPECT because gtest's ASSERT macros can't be used in a function that returns a value.
std::vector<DraftPiece> PiecesOf(const MyLevels& shelf, int id) {
  LevelDraft draft(EditorLimits());
  EXPECT_TRUE(shelf.Read(id, draft));
  return draft.pieces();
}

TEST(MyLevels, KeptLevelsReadBackWholeTheOneChangedLastFirst) {
  MemoryFiles files;
  EditorSession first = SessionWith(Level(3), "Tower"), second = SessionWith(Level(5, 2));
  {
    // This shelf lives only inside the braces, so whatever `again` shows below must have come from
    // the file.
    MyLevels shelf(&files, kPath);
    std::string error;
    ASSERT_TRUE(shelf.Keep(first, error)) << error;
    ASSERT_TRUE(shelf.Keep(second, error)) << error;
    EXPECT_EQ(second.name, "Level 1") << "a level without a name gets one";
    EXPECT_FALSE(first.Unsaved());
    first.draft->Place("Block", {0, 5, 0});
    EXPECT_TRUE(first.Unsaved());
    // Keeping a session that already has an id updates its level and moves it to the front: the
    // order goes from Level 1, Tower to Tower, Level 1, still with two entries.
    ASSERT_TRUE(shelf.Keep(first, error));
  }
  MyLevels again(&files, kPath);
  const std::vector<ShelfEntry> entries = again.Entries();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].name, "Tower");
  EXPECT_EQ(entries[0].id, first.levelId);
  EXPECT_EQ(entries[1].name, "Level 1");
  EXPECT_EQ(PiecesOf(again, first.levelId), first.draft->pieces());
  LevelDraft read(EditorLimits());
  ASSERT_TRUE(again.Read(second.levelId, read));
  EXPECT_EQ(read.pieces(), second.draft->pieces());
  EXPECT_EQ(read.stock(DraftStock::Rotators), 1);
  EXPECT_EQ(read.stock(DraftStock::Forklifts), 2);
  EXPECT_EQ(files.files.size(), 1u) << "one file, nothing moved aside";
}

TEST(MyLevels, RenamedAndDeletedForGoodAndNamesKeepToPlainCharacters) {
  MemoryFiles files;
  MyLevels shelf(&files, kPath);
  EditorSession a = SessionWith(Level(2)), b = SessionWith(Level(3));
  std::string error;
  ASSERT_TRUE(shelf.Keep(a, error));
  ASSERT_TRUE(shelf.Keep(b, error));
  // The newline, the slashes and the accented letters are dropped while the dots stay. The spaces
  // on either side of the accented letters come out as one, and the cut leaves 19 characters with
  // no space at the end: "Mylevel....x with a".
  ASSERT_TRUE(shelf.Rename(a.levelId, "  My\nlevel/../../x \u00e9\u00e9 with a long tail  ", error));
  // A refused rename must leave the earlier name standing, which the reopened shelf confirms
  // below.
  EXPECT_FALSE(shelf.Rename(a.levelId, "\t\n/", error)) << "nothing left of the name";
  EXPECT_FALSE(shelf.Rename(999, "Name", error));
  ASSERT_TRUE(shelf.Delete(b.levelId, error));
  EXPECT_FALSE(shelf.Delete(b.levelId, error));
  MyLevels again(&files, kPath);
  ASSERT_EQ(again.Entries().size(), 1u);
  EXPECT_EQ(again.Entries()[0].name, "Mylevel....x with a");
  EXPECT_EQ(MyLevels::CleanName("Level\x01 3\r\n"), "Level 3");
  EXPECT_EQ(MyLevels::CleanName("   "), "");
}

TEST(MyLevels, AFullShelfOrAFailedWriteKeepsWhatWasThere) {
  MemoryFiles files;
  MyLevels shelf(&files, kPath);
  std::string error;
  std::vector<EditorSession> sessions;
  for (std::size_t i = 0; i < MyLevels::kMaxLevels; ++i) {
    sessions.push_back(SessionWith(Level(2)));
    ASSERT_TRUE(shelf.Keep(sessions.back(), error));
  }
  EditorSession extra = SessionWith(Level(2));
  EXPECT_FALSE(shelf.Keep(extra, error));
  EXPECT_NE(error.find("delete one"), std::string::npos) << error;
  // A refused Keep gives out no id, so the session still counts as one that was never kept.
  EXPECT_EQ(extra.levelId, -1);

  // A copy rather than a reference, so that it can be compared with the file after the failed
  // writes.
  const std::string before = files.files[kPath];
  files.failWrites = true;
  sessions[0].draft->Place("Block", {0, 6, 0});
  EXPECT_FALSE(shelf.Keep(sessions[0], error));
  EXPECT_NE(error.find("the disk is full"), std::string::npos) << error;
  EXPECT_TRUE(sessions[0].Unsaved()) << "still to be kept";
  EXPECT_FALSE(shelf.Delete(sessions[1].levelId, error));
  // Looks at the shelf's own list, not the file: a failed write must leave the level in memory
  // too, or the two would disagree.
  EXPECT_EQ(shelf.Entries().size(), MyLevels::kMaxLevels)
      << "a delete that could not be written did not happen";
  EXPECT_EQ(files.files[kPath], before);
}

TEST(MyLevels, AFileThatCantBeTrustedKeepsItsSoundLevelsAndIsMovedAsideNeverWrittenOver) {
  MemoryFiles clean;
  EditorSession kept = SessionWith(Level(3), "Good");
  std::string error;
  MyLevels(&clean, kPath).Keep(kept, error);
  const std::string good = clean.files[kPath];
  // Each text is a good file followed by one fault, so exactly one level, "Good", must survive. In
  // the repeated id case the first entry wins: the name stays "Good" and does not become "Again".
  const std::string cases[] = {
      good + "level 7 Cut short\nSpawnPoint 0 0 0\n",                 // no end
      good + "level 8 Twice\nSpawnPoint 0 0 0\nFinish 0 0 0\nend\n",  // two pieces in a cell
      good + "level 9 Far\nSpawnPoint 0 0 0\nFinish 41 0 0\nend\n",   // beyond the reach
      good + "level 10 Bad\nSpawnPoint 0 0 zero\nend\n",              // not a level line
      good + "garbage\n",                                             // not an entry
      good + "level " + std::to_string(kept.levelId) +
          " Again\nSpawnPoint 0 0 0\nend\n",                           // a second of one id
      good + "level 11 Stocks\nRotators 12\nSpawnPoint 0 0 0\nend\n",  // a stock out of range
  };
  for (const std::string& text : cases) {
    MemoryFiles files;
    files.files[kPath] = text;
    std::vector<std::string> log;
    // The log is declared before the shelf because the callback holds a reference to it.
    MyLevels shelf(&files, kPath, [&log](const std::string& line) { log.push_back(line); });
    ASSERT_EQ(shelf.Entries().size(), 1u) << text;
    EXPECT_EQ(shelf.Entries()[0].name, "Good");
    EXPECT_EQ(PiecesOf(shelf, kept.levelId), kept.draft->pieces());
    EXPECT_EQ(files.files[std::string(kPath) + ".corrupt-1"], text) << "kept aside as it was";
    EXPECT_EQ(log.size(), 1u);
    EditorSession more = SessionWith(Level(2));
    // Keeping works again because the damaged text is already safe under its new name. The file
    // then holds "Good" and the new level, hence the two entries below.
    ASSERT_TRUE(shelf.Keep(more, error));
    EXPECT_EQ(MyLevels(&files, kPath).Entries().size(), 2u) << "the sound levels are written afresh";
  }
}

TEST(MyLevels, AFileFromANewerGameOrOneThatCantBeMovedAsideIsLeftAsItIs) {
  const std::string newer = "dimroll-levels 2\nsomething new\n";
  struct Case {
    std::string text;
    bool failRenames, unreadable;
  };
  // The first two files would have to be moved aside but can't be. The third can't be read at all,
  // so its contents are unknown even though its text is well formed. In each case Keep must
  // refuse, since a write would destroy the only copy.
  for (const Case& c : {Case{newer, true, false}, Case{"dimroll-levels 1\nnonsense\n", true, false},
                        Case{"dimroll-levels 1\n", false, true}}) {
    MemoryFiles files;
    files.files[kPath] = c.text;
    files.failRenames = c.failRenames;
    files.unreadable = c.unreadable;
    MyLevels shelf(&files, kPath);
    EditorSession session = SessionWith(Level(2));
    std::string error;
    EXPECT_FALSE(shelf.Keep(session, error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(files.files[kPath], c.text);
  }
  // A newer game's file that can be moved aside is kept there.
  MemoryFiles files;
  files.files[kPath] = newer;
  MyLevels shelf(&files, kPath);
  EXPECT_EQ(files.files[std::string(kPath) + ".corrupt-1"], newer);
}

TEST(MyLevels, AFileLongerThanTheBoundIsNotRead) {
  MemoryFiles files;
  // The header line is 17 bytes, so the file is 17 bytes over the bound. The rest is blank lines,
  // which leaves the length as the thing under test.
  files.files[kPath] = "dimroll-levels 1\n" + std::string(MyLevels::kMaxFileBytes, '\n');
  MyLevels shelf(&files, kPath);
  EXPECT_TRUE(shelf.Entries().empty());
  // The file is moved aside although its text was never handed over, so a later Keep can't replace
  // it.
  EXPECT_TRUE(files.files.count(std::string(kPath) + ".corrupt-1"));
}

// The game open twice (two windows, two browser tabs): only the copy that owns the data folder
// writes, a file the other copy may still change is not moved aside by this one, and a copy that
// comes to own the folder reads the levels again before it first changes them, so that what the
// other copy kept meanwhile is not written over.
TEST(MyLevels, OnlyTheCopyThatOwnsTheFolderWritesAndItReadsAgainFirst) {
  MemoryFiles files;
  std::string error;
  EditorSession mine = SessionWith(Level(2), "Mine");
  ASSERT_TRUE(MyLevels(&files, kPath).Keep(mine, error));

  platform::FolderOwner owner = platform::FolderOwner::Undecided;
  // The lambda captures `owner` by reference, so assigning to it later changes the answer this
  // same shelf gets.
  MyLevels second(&files, kPath, {}, [&owner] { return owner; });
  ASSERT_EQ(second.Entries().size(), 1u) << "shown meanwhile";
  EditorSession theirs = SessionWith(Level(3), "Theirs");
  // Not yet knowing the owner must block writes just as firmly as knowing that it is the other
  // copy.
  for (platform::FolderOwner other : {platform::FolderOwner::Undecided, platform::FolderOwner::Elsewhere}) {
    owner = other;
    const std::string before = files.files[kPath];
    EXPECT_FALSE(second.Keep(theirs, error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(second.Rename(second.Entries()[0].id, "Taken", error));
    EXPECT_FALSE(second.Delete(second.Entries()[0].id, error));
    EXPECT_EQ(files.files[kPath], before) << "nothing written";
  }
  // The first copy keeps another level meanwhile; then the second copy owns the folder.
  EditorSession more = SessionWith(Level(4), "More");
  // A separate shelf writes behind the back of `second`, whose list still holds only "Mine".
  // Without a fresh read, the next Keep would write "Theirs" and "Mine" and lose "More".
  ASSERT_TRUE(MyLevels(&files, kPath).Keep(more, error));
  owner = platform::FolderOwner::Us;
  ASSERT_TRUE(second.Keep(theirs, error)) << error;
  std::vector<std::string> names;
  for (const ShelfEntry& entry : MyLevels(&files, kPath).Entries()) names.push_back(entry.name);
  EXPECT_EQ(names, (std::vector<std::string>{"Theirs", "More", "Mine"}));

  // A damaged file seen while another copy owns the folder is left to it.
  MemoryFiles damaged;
  damaged.files[kPath] = files.files[kPath] + "garbage\n";
  owner = platform::FolderOwner::Elsewhere;
  MyLevels follower(&damaged, kPath, {}, [&owner] { return owner; });
  EXPECT_EQ(damaged.files.size(), 1u) << "not moved aside by a copy that does not own it";
  owner = platform::FolderOwner::Us;
  EditorSession later = SessionWith(Level(2));
  // The first change as owner reads again, moves the damaged file aside and then writes. The three
  // sound levels plus this one make the four counted below.
  ASSERT_TRUE(follower.Keep(later, error)) << error;
  EXPECT_TRUE(damaged.files.count(std::string(kPath) + ".corrupt-1")) << "moved aside once it is this copy's";
  EXPECT_EQ(MyLevels(&damaged, kPath).Entries().size(), 4u);
}

}  // namespace
