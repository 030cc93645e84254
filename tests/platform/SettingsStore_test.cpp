// The saved settings store: the game's five operations, keeping values across runs, surviving a
// kill at any moment, and putting damaged files aside instead of trusting or destroying them.
// (What the store does when the disk or another copy of the game gets in its way is in
// StoreFaults_test.cpp; the desktop's file layer under it in DesktopFiles_test.cpp.)
#include "platform/services/SettingsStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/backends/desktop/DesktopFileSystem.h"
#include "tests/platform/TestFiles.h"

namespace platform {

// Readable failure messages for entries.
void PrintTo(const SettingsStore::Entry& entry, std::ostream* out) {
  if (entry.kind == SettingsStore::ValueKind::Int)
    *out << "int " << entry.intValue;
  else
    *out << "string " << ::testing::PrintToString(entry.stringValue);
}

namespace {

using namespace std::string_literals;
using Kind = SettingsStore::ValueKind;

using testfiles::FileExists;
using testfiles::ReadBytes;
using testfiles::TempFolder;
using testfiles::WriteBytes;

// A bit-by-bit CRC-32 written apart from the store's table-driven one, so the two check each other.
std::uint32_t ReferenceCrc32(const std::string& bytes) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (const char ch : bytes) {
    crc ^= static_cast<unsigned char>(ch);
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// Completes `body` (header and entry lines) with a correct end line, so that a test file gets
// past the truncation check and reaches the rules about its lines.
std::string Seal(const std::string& body, std::size_t entries) {
  char checksum[9];
  std::snprintf(checksum, sizeof checksum, "%08x", static_cast<unsigned>(ReferenceCrc32(body)));
  return body + "end entries=" + std::to_string(entries) + " crc32=" + checksum + "\n";
}

std::string SealedEntries(const std::string& entryLines, std::size_t entries) {
  return Seal("dimroll-settings 1\n" + entryLines, entries);
}

// Keys and values with every byte the file format has to escape or let through.
std::vector<std::string> OddStrings() {
  return {"",
          " ",
          "two words",
          "line\nbreak",
          "\r\n",
          "\t",
          "\"quoted\"",
          "back\\slash",
          "\\x41",
          "=",
          "key = \"value\"",
          std::string("nul\0byte", 8),
          std::string(1, '\0'),
          "\x01\x1f\x7f",
          "\xc3\xa9t\xc3\xa9",                      // été
          "\xe6\x97\xa5\xe6\x9c\xac",               // 日本
          "\xf0\x9f\x8e\xb2",                       // a game die, four bytes
          "\xff\xfe",                               // never UTF-8
          "\xc3",                                   // a sequence cut short
          "\xed\xa0\x80",                           // a surrogate
          "\xc0\x80",                               // an overlong NUL
          "\xf4\x90\x80\x80",                       // past U+10FFFF
          "dimroll-settings 1",
          "end entries=0 crc32=00000000",
          std::string(5000, 'x')};
}

class SettingsStoreTest : public ::testing::Test {
 protected:
  std::string Path() const { return folder_.path() + "/settings.txt"; }
  std::string Aside(int n) const { return Path() + ".corrupt-" + std::to_string(n); }

  // Opens a new store on the test's file, as the next run of the game would.
  SettingsStore Reopen() {
    SettingsStore store;
    store.Open(&fs_, Path(), [this](const std::string& line) { log_.push_back(line); });
    return store;
  }

  TempFolder folder_;
  DesktopFileSystem fs_;
  std::vector<std::string> log_;
};

// --- the game's operations ---------------------------------------------------------------------

TEST_F(SettingsStoreTest, AbsentKeysReadAsDefaults) {
  SettingsStore store = Reopen();
  EXPECT_EQ(store.GetInt("currentLevel"), 0);
  EXPECT_EQ(store.GetString("avSkins"), "");
  EXPECT_FALSE(store.HasKey("selectedSkin"));
  EXPECT_FALSE(store.HasKey(""));
  EXPECT_EQ(store.Find("balance"), std::nullopt);
  EXPECT_TRUE(store.All().empty());
  EXPECT_FALSE(store.Dirty());
  EXPECT_TRUE(log_.empty());
  EXPECT_FALSE(FileExists(Path()));  // opening alone writes nothing
}

TEST_F(SettingsStoreTest, IntegersAndStringsReadBackAsWritten) {
  const std::vector<std::pair<std::string, std::int32_t>> ints = {
      {"currentLevel", 29}, {"balance", -15}, {"zero", 0}, {"max", INT32_MAX}, {"min", INT32_MIN}};
  SettingsStore store = Reopen();
  for (const auto& [key, value] : ints) store.SetInt(key, value);
  store.SetString("avSkins", "10000000000");
  store.SetString("blank", "");

  for (const auto& [key, value] : ints) {
    SCOPED_TRACE(key);
    EXPECT_EQ(store.GetInt(key), value);
    EXPECT_TRUE(store.HasKey(key));
    EXPECT_EQ(store.Find(key), (SettingsStore::Entry{Kind::Int, value, {}}));
  }
  EXPECT_EQ(store.GetString("avSkins"), "10000000000");
  EXPECT_TRUE(store.HasKey("blank"));  // an empty string is still a stored value
  EXPECT_EQ(store.Find("blank"), (SettingsStore::Entry{Kind::String, 0, ""}));
  EXPECT_EQ(store.All().size(), ints.size() + 2);
  EXPECT_TRUE(store.Dirty());
}

TEST_F(SettingsStoreTest, ReadingTheOtherKindGivesTheDefault) {
  SettingsStore store = Reopen();
  store.SetInt("balance", 40);
  store.SetString("avSkins", "7");  // a digit string is still not an integer
  EXPECT_EQ(store.GetString("balance"), "");
  EXPECT_EQ(store.GetInt("avSkins"), 0);
  EXPECT_TRUE(store.HasKey("balance"));
  EXPECT_TRUE(store.HasKey("avSkins"));
}

TEST_F(SettingsStoreTest, WritingTheOtherKindReplacesTheKey) {
  SettingsStore store = Reopen();
  store.SetInt("k", 7);
  store.SetString("k", "seven");
  EXPECT_EQ(store.GetInt("k"), 0);
  EXPECT_EQ(store.GetString("k"), "seven");
  EXPECT_EQ(store.Find("k"), (SettingsStore::Entry{Kind::String, 0, "seven"}));

  store.SetInt("k", 3);
  EXPECT_EQ(store.GetInt("k"), 3);
  EXPECT_EQ(store.GetString("k"), "");
  ASSERT_EQ(store.All().size(), 1u);
  EXPECT_EQ(store.All()[0].second.kind, Kind::Int);
}

TEST_F(SettingsStoreTest, OnlyRealChangesMakeTheStoreDirty) {
  SettingsStore store = Reopen();
  store.SetInt("wasPlaying", 0);
  store.SetString("avSkins", "10000000000");
  ASSERT_TRUE(store.Flush());
  ASSERT_FALSE(store.Dirty());

  store.SetInt("wasPlaying", 0);
  store.SetString("avSkins", "10000000000");
  EXPECT_FALSE(store.Dirty()) << "rewriting the same values needs no save";

  // 0 and "" look alike but are different values: a change of kind must be saved.
  store.SetString("wasPlaying", "");
  EXPECT_TRUE(store.Dirty());
  ASSERT_TRUE(store.Flush());
  store.SetInt("wasPlaying", 0);
  EXPECT_TRUE(store.Dirty());
}

TEST_F(SettingsStoreTest, AllListsEntriesInByteOrder) {
  SettingsStore store = Reopen();
  store.SetInt("b", 2);
  store.SetString("\xc3\xa9", "e acute");
  store.SetInt("a", 1);
  store.SetInt("B", 3);
  store.SetString("", "empty key");
  const auto all = store.All();
  std::vector<std::string> keys;
  for (const auto& [key, entry] : all) keys.push_back(key);
  // Bytes from 0x80 up sort after ASCII, as unsigned bytes.
  EXPECT_EQ(keys, (std::vector<std::string>{"", "B", "a", "b", "\xc3\xa9"}));
  EXPECT_EQ(all[0].second, (SettingsStore::Entry{Kind::String, 0, "empty key"}));
  EXPECT_EQ(all[1].second, (SettingsStore::Entry{Kind::Int, 3, {}}));
}

// --- keeping values across runs ----------------------------------------------------------------

TEST_F(SettingsStoreTest, ValuesSurviveAReopenOnlyAfterFlush) {
  {
    SettingsStore store = Reopen();
    store.SetInt("currentLevel", 4);
    store.SetString("avSkins", "11000000000");
    EXPECT_FALSE(FileExists(Path())) << "nothing reaches the file before Flush";

    EXPECT_TRUE(store.Flush());
    EXPECT_FALSE(store.Dirty());
    store.SetInt("balance", 5);  // after the last flush: lost with the run
  }
  SettingsStore next = Reopen();
  EXPECT_EQ(next.GetInt("currentLevel"), 4);
  EXPECT_EQ(next.GetString("avSkins"), "11000000000");
  EXPECT_FALSE(next.HasKey("balance"));
  EXPECT_FALSE(next.Dirty());
  EXPECT_TRUE(log_.empty());
}

TEST_F(SettingsStoreTest, OddKeysAndValuesRoundTripThroughTheFile) {
  const std::vector<std::string> odd = OddStrings();
  std::vector<std::pair<std::string, SettingsStore::Entry>> expected;
  {
    SettingsStore store = Reopen();
    std::int32_t n = 0;
    for (const std::string& s : odd) {
      store.SetString(s, s);                       // odd key, odd value
      store.SetInt("int:" + s, --n * 1000003);     // odd key holding an integer
      store.SetString("value", store.GetString("value") + s);  // all of them in one value
    }
    ASSERT_TRUE(store.Flush());
    expected = store.All();
  }
  SettingsStore reopened = Reopen();
  EXPECT_EQ(reopened.All(), expected);
  EXPECT_TRUE(log_.empty());

  // The file stays plain text: one line per entry plus header and end, and no raw control
  // bytes, whatever the keys and values hold.
  const std::string text = ReadBytes(Path());
  std::size_t lines = 0;
  for (const char ch : text) {
    const auto b = static_cast<unsigned char>(ch);
    if (b == '\n') ++lines;
    EXPECT_FALSE((b < 0x20 && b != '\n') || b == 0x7F) << "raw control byte " << int{b};
  }
  EXPECT_EQ(lines, expected.size() + 2);
}

TEST_F(SettingsStoreTest, FileIsReadableTextSealedWithACrc32) {
  {
    SettingsStore store = Reopen();
    store.SetString("avSkins", "10000000000");
    store.SetInt("balance", -15);
    ASSERT_TRUE(store.Flush());
  }
  ASSERT_EQ(ReferenceCrc32("123456789"), 0xCBF43926u);  // the reference is the common CRC-32
  const std::string text = ReadBytes(Path());
  const std::string body =
      "dimroll-settings 1\n"
      "string \"avSkins\" = \"10000000000\"\n"
      "int \"balance\" = -15\n";
  EXPECT_EQ(text, Seal(body, 2));
}

TEST_F(SettingsStoreTest, HandWrittenFileInTheDocumentedFormatLoads) {
  WriteBytes(Path(), SealedEntries("int \"\" = 2147483647\n"
                                   "string \"a\\\"b\" = \"tab\\there\\\\\\n\\r\\x00\\xff\\x7f\"\n"
                                   "int \"balance\" = -2147483648\n"
                                   "string \"\xe6\x97\xa5\" = \"\xc3\xa9\"\n",
                                   4));
  SettingsStore store = Reopen();
  EXPECT_TRUE(log_.empty()) << log_.front();
  EXPECT_EQ(store.GetInt("balance"), INT32_MIN);
  EXPECT_EQ(store.GetString("a\"b"), std::string("tab\there\\\n\r\0\xff\x7f", 14));
  EXPECT_EQ(store.GetString("\xe6\x97\xa5"), "\xc3\xa9");
  EXPECT_EQ(store.GetInt(""), INT32_MAX);
  EXPECT_EQ(store.All().size(), 4u);
  EXPECT_TRUE(FileExists(Path()));
}

// The loader is as strict as the format; whatever the game writes must still read back, for
// any keys and values at all.
TEST_F(SettingsStoreTest, EveryFileTheGameWritesReadsBackUnchanged) {
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  const std::vector<std::string> odd = OddStrings();
  const auto randomBytes = [&] {
    // Mostly the bytes that need care (escapes, UTF-8 lead and continuation bytes), some of
    // every kind.
    static const std::string kTricky = "\"\\\n\r\t\x7f\x80\xbf\xc2\xc3\xe0\xed\xef\xf0\xf4\xff x0A";
    std::string bytes(random() % 24, '\0');
    for (char& c : bytes)
      c = random() % 3 ? kTricky[random() % kTricky.size()] : static_cast<char>(random() % 256);
    if (random() % 4 == 0) bytes += odd[random() % odd.size()];
    return bytes;
  };
  for (int round = 0; round < 200; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    std::vector<std::pair<std::string, SettingsStore::Entry>> expected;
    {
      SettingsStore store = Reopen();
      for (int n = static_cast<int>(random() % 12); n > 0; --n) {
        if (random() % 2)
          store.SetInt(randomBytes(), static_cast<std::int32_t>(random()));
        else
          store.SetString(randomBytes(), randomBytes());
      }
      store.SetInt("changed", round);  // so that every round writes the file again
      ASSERT_TRUE(store.Flush());
      expected = store.All();
    }
    SettingsStore reopened = Reopen();
    ASSERT_TRUE(log_.empty()) << log_.front() << "\n" << ReadBytes(Path());
    ASSERT_EQ(reopened.All(), expected);
  }
}

// A file that the game wrote before the loader checked every spelling, kept as it was written.
TEST_F(SettingsStoreTest, AFileTheGameWroteEarlierStillLoads) {
  WriteBytes(Path(), ReadBytes(std::string(DIMROLL_SOURCE_DIR) +
                               "/tests/platform/fixtures/settings-written-by-the-game.txt"));
  SettingsStore store = Reopen();
  EXPECT_TRUE(log_.empty()) << log_.front();
  EXPECT_EQ(store.All().size(), 12u);
  EXPECT_EQ(store.GetString("avSkins"), "10010000001");
  EXPECT_EQ(store.GetInt("balance"), -15);
  EXPECT_EQ(store.GetInt("min"), INT32_MIN);
  EXPECT_EQ(store.GetInt("zero"), 0);
  EXPECT_EQ(store.GetString("tab\x01key"), "\t");
  EXPECT_EQ(store.GetString("note"),
            " two  spaces, a \"quote\", a \\backslash, \x01\x7f, caf\xc3\xa9, \xe6\x97\xa5\xe6\x9c\xac, "
            "\xf0\x9f\x8e\xb2, \xff\xfe, \xc3, \xed\xa0\x80 #not a comment");
  EXPECT_TRUE(store.HasKey("blank"));
}

TEST_F(SettingsStoreTest, StoreWithoutAFileKeepsValuesInMemory) {
  SettingsStore never;  // Open never called
  never.SetInt("balance", 9);
  EXPECT_EQ(never.GetInt("balance"), 9);
  EXPECT_TRUE(never.Flush());
  EXPECT_TRUE(never.Dirty()) << "the value never reached a file";

  SettingsStore nullFiles;
  nullFiles.Open(nullptr, Path(), [this](const std::string& line) { log_.push_back(line); });
  nullFiles.SetString("avSkins", "1");
  EXPECT_TRUE(nullFiles.Flush());
  EXPECT_EQ(nullFiles.GetString("avSkins"), "1");
  EXPECT_FALSE(FileExists(Path()));
  EXPECT_TRUE(log_.empty());
}

TEST_F(SettingsStoreTest, OpenReplacesWhatTheStoreHeld) {
  {
    SettingsStore saved = Reopen();
    saved.SetInt("currentLevel", 2);
    ASSERT_TRUE(saved.Flush());
  }
  SettingsStore store;
  store.SetInt("balance", 100);
  store.Open(&fs_, Path(), {});
  EXPECT_FALSE(store.HasKey("balance"));
  EXPECT_EQ(store.GetInt("currentLevel"), 2);
  EXPECT_FALSE(store.Dirty());
}

// --- crash safety ------------------------------------------------------------------------------

// What a store holds after writing `generation` in the crash test: every key carries the same
// number, and a string whose length changes, so that a file mixed from two saves or cut short
// cannot pass for a whole one.
constexpr int kGenerationKeys = 6;

std::string GenerationLabel(std::int32_t generation) {
  return "gen \"" + std::to_string(generation) + "\"\n" +
         std::string(static_cast<std::size_t>(generation % 4096) * 8, '=');
}

[[noreturn]] void RunWritingChild(const std::string& path) {
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive the test
  ::alarm(60);                         // nor a parent that forgets to kill
  DesktopFileSystem fs;
  SettingsStore store;
  store.Open(&fs, path, {});
  std::int32_t generation = store.GetInt("generation");
  for (;;) {
    ++generation;
    store.SetInt("generation", generation);
    for (int k = 0; k < kGenerationKeys; ++k) store.SetInt("key" + std::to_string(k), generation);
    store.SetString("label", GenerationLabel(generation));
    store.Flush();
  }
}

TEST_F(SettingsStoreTest, KilledWhileSavingLeavesOneWholeGeneration) {
  constexpr int kKills = 200;
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> delayMicroseconds(0, 4000);

  std::int32_t lastGeneration = 0;
  for (int kill = 0; kill < kKills; ++kill) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0) << "fork failed";
    if (child == 0) RunWritingChild(Path());
    std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer stopped early";

    SCOPED_TRACE("kill " + std::to_string(kill));
    SettingsStore store = Reopen();
    ASSERT_TRUE(log_.empty()) << log_.front();
    ASSERT_FALSE(FileExists(Aside(1)));
    if (!FileExists(Path())) {
      ASSERT_EQ(lastGeneration, 0) << "a saved file disappeared";
      ASSERT_TRUE(store.All().empty());
      continue;
    }
    const std::int32_t generation = store.GetInt("generation");
    ASSERT_GT(generation, 0);
    ASSERT_GE(generation, lastGeneration) << "an older save came back";
    for (int k = 0; k < kGenerationKeys; ++k)
      ASSERT_EQ(store.GetInt("key" + std::to_string(k)), generation) << "key" << k;
    ASSERT_EQ(store.GetString("label"), GenerationLabel(generation));
    ASSERT_EQ(store.All().size(), static_cast<std::size_t>(kGenerationKeys) + 2);
    lastGeneration = generation;
  }
  EXPECT_GT(lastGeneration, 0) << "the writer never completed a save";
}

// --- damaged files -----------------------------------------------------------------------------

struct DamagedFile {
  std::string name;
  // Builds the bad contents from a whole file the store wrote; when null, the contents are
  // `entryLines` under a correct header and end line, so that only the rules about the entry
  // lines themselves can catch them.
  std::string (*make)(const std::string& whole);
  std::string entryLines = {};
  std::size_t entryCount = 0;

  std::string Contents(const std::string& whole) const {
    return make ? make(whole) : SealedEntries(entryLines, entryCount);
  }
};

void PrintTo(const DamagedFile& file, std::ostream* out) { *out << file.name; }

std::string WithoutEndLine(const std::string& whole) {
  return whole.substr(0, whole.rfind('\n', whole.size() - 2) + 1);
}

const DamagedFile kDamagedFiles[] = {
    {"Empty", [](const std::string&) { return std::string(); }},
    {"CutInHeader", [](const std::string& w) { return w.substr(0, 9); }},
    {"OnlyHeader", [](const std::string&) { return "dimroll-settings 1\n"s; }},
    {"CutInFirstEntry", [](const std::string& w) { return w.substr(0, w.find('\n') + 12); }},
    {"CutInLastEntry",
     [](const std::string& w) { return w.substr(0, WithoutEndLine(w).size() - 3); }},
    {"CutBeforeEndLine", [](const std::string& w) { return WithoutEndLine(w); }},
    {"CutInEndLine", [](const std::string& w) { return w.substr(0, w.size() - 5); }},
    {"CutBeforeLastNewline", [](const std::string& w) { return w.substr(0, w.size() - 1); }},
    {"OneDigitChanged",
     [](const std::string& w) {
       std::string bad = w;
       bad[bad.find("= 17") + 2] = '8';
       return bad;
     }},
    {"LineAfterEndLine", [](const std::string& w) { return w + "int \"late\" = 1\n"; }},
    {"TwoFilesGlued", [](const std::string& w) { return w + w; }},
    {"EndLineWithoutChecksum",
     [](const std::string& w) { return WithoutEndLine(w) + "end entries=3\n"; }},
    {"Garbage",
     [](const std::string&) {
       std::mt19937 random(7);
       std::string bytes(4096, '\0');
       for (char& ch : bytes) ch = static_cast<char>(random());
       return bytes;
     }},
    {"NotUtf8", [](const std::string&) { return "\xff\xfe\x80\xc0\xaf\xed\xa0\x80\n"s; }},
    {"NulBytes", [](const std::string&) { return std::string(100, '\0'); }},
    {"MegabyteLine",
     [](const std::string&) { return "dimroll-settings 1\n" + std::string(1 << 20, 'a'); }},
    {"UnknownVersion",
     [](const std::string&) { return Seal("dimroll-settings 2\nint \"k\" = 1\n", 1); }},
    {"MegabyteSealedLine", nullptr, "string \"k\" = \"" + std::string(1 << 20, 'a') + "\n", 1},
    {"IntHoldingText", nullptr, "int \"balance\" = \"five\"\n", 1},
    {"IntHoldingFraction", nullptr, "int \"balance\" = 1.5\n", 1},
    {"IntTooLarge", nullptr, "int \"balance\" = 2147483648\n", 1},
    {"IntTooSmall", nullptr, "int \"balance\" = -2147483649\n", 1},
    {"IntMissing", nullptr, "int \"balance\" = \n", 1},
    {"StringUnquoted", nullptr, "string \"avSkins\" = 100\n", 1},
    {"UnknownKind", nullptr, "float \"k\" = 1.5\n", 1},
    {"KeyUnquoted", nullptr, "int balance = 1\n", 1},
    {"DuplicateKeyOfTwoKinds", nullptr, "int \"k\" = 1\nstring \"k\" = \"1\"\n", 2},
    {"DuplicateKeyOfOneKind", nullptr, "int \"k\" = 1\nint \"k\" = 2\n", 2},
    {"UnknownEscape", nullptr, "string \"k\" = \"\\q\"\n", 1},
    {"HexEscapeCutShort", nullptr, "string \"k\" = \"\\x4\"\n", 1},
    {"HexEscapeNotHex", nullptr, "string \"k\" = \"\\xg0\"\n", 1},
    {"BackslashAtLineEnd", nullptr, "string \"k\" = \"\\\n", 1},
    {"QuoteNeverClosed", nullptr, "string \"k\" = \"abc\n", 1},
    {"TextAfterValue", nullptr, "string \"k\" = \"a\" x\n", 1},
    {"RawControlByte", nullptr, "string \"k\" = \"a\x01z\"\n", 1},
    {"RawNulByte", nullptr, "string \"k\" = \"a\0z\"\n"s, 1},
    {"RawInvalidUtf8", nullptr, "string \"k\" = \"\xff\"\n", 1},
    {"WindowsLineEnds", nullptr, "int \"k\" = 1\r\n", 1},
    {"BlankLine", nullptr, "int \"k\" = 1\n\n", 1},
    {"CountTooHigh", nullptr, "int \"k\" = 1\n", 2},
    {"CountTooLow", nullptr, "int \"j\" = 1\nint \"k\" = 1\n", 1},
    // Other spellings of values the game would write another way: the format gives each value
    // one spelling, so these files were not written by the game.
    {"KeysOutOfOrder", nullptr, "int \"b\" = 1\nint \"a\" = 2\n", 2},
    {"KeysOutOfByteOrder", nullptr, "int \"\xc3\xa9\" = 1\nint \"z\" = 2\n", 2},
    {"IntWithLeadingZeros", nullptr, "int \"balance\" = 007\n", 1},
    {"IntZeroTwice", nullptr, "int \"balance\" = 00\n", 1},
    {"IntMinusZero", nullptr, "int \"balance\" = -0\n", 1},
    {"IntPlusSign", nullptr, "int \"balance\" = +5\n", 1},
    {"IntWithSpace", nullptr, "int \"balance\" =  5\n", 1},
    {"HexForAPrintableByte", nullptr, "string \"k\" = \"\\x41\"\n", 1},
    {"HexForAPrintableByteInAKey", nullptr, "int \"\\x6b\" = 1\n", 1},
    {"HexForAQuote", nullptr, "string \"k\" = \"\\x22\"\n", 1},
    {"HexForABackslash", nullptr, "string \"k\" = \"\\x5c\"\n", 1},
    {"HexForANewline", nullptr, "string \"k\" = \"\\x0a\"\n", 1},
    {"HexForATab", nullptr, "string \"k\" = \"\\x09\"\n", 1},
    {"HexInCapitals", nullptr, "string \"k\" = \"\\xFF\"\n", 1},
    {"ChecksumInCapitals",
     [](const std::string& w) {
       std::string bad = w;
       for (std::size_t i = bad.rfind("crc32=") + 6; i < bad.size(); ++i)
         if (bad[i] >= 'a' && bad[i] <= 'f') bad[i] = static_cast<char>(bad[i] - 'a' + 'A');
       return bad;
     }},
    {"HexForValidUtf8", nullptr, "string \"k\" = \"\\xc3\\xa9\"\n", 1},
    {"HexAndRawMakingValidUtf8", nullptr, "string \"k\" = \"\\xe6\\x97\\xa5\"\n", 1},
    {"CountWithLeadingZero",
     [](const std::string& w) {
       std::string bad = w;
       return bad.replace(bad.find("end entries=3"), 13, "end entries=03");
     }},
};

class DamagedFileTest : public SettingsStoreTest,
                        public ::testing::WithParamInterface<DamagedFile> {
 protected:
  // A whole file as the store writes it, with three entries.
  std::string WholeFile() {
    const std::string path = folder_.path() + "/whole.txt";
    SettingsStore store;
    store.Open(&fs_, path, {});
    store.SetInt("balance", 17);
    store.SetInt("currentLevel", 3);
    store.SetString("avSkins", "10000000000");
    EXPECT_TRUE(store.Flush());
    return ReadBytes(path);
  }
};

TEST_P(DamagedFileTest, IsKeptAsideAndTheStoreStartsEmpty) {
  const std::string bad = GetParam().Contents(WholeFile());
  WriteBytes(Path(), bad);

  {
    SettingsStore store = Reopen();
    EXPECT_TRUE(store.All().empty());
    EXPECT_FALSE(store.Dirty());
    ASSERT_EQ(log_.size(), 1u);
    EXPECT_NE(log_[0].find(Aside(1)), std::string::npos) << log_[0];
    EXPECT_FALSE(FileExists(Path()));
    EXPECT_EQ(ReadBytes(Aside(1)), bad) << "the damaged file must be kept byte for byte";
  }

  // A second damaged file later goes beside the first one, never over it.
  const std::string second = "second damaged file";
  WriteBytes(Path(), second);
  SettingsStore again = Reopen();
  EXPECT_TRUE(again.All().empty());
  ASSERT_EQ(log_.size(), 2u);
  EXPECT_NE(log_[1].find(Aside(2)), std::string::npos) << log_[1];
  EXPECT_EQ(ReadBytes(Aside(1)), bad);
  EXPECT_EQ(ReadBytes(Aside(2)), second);
}

INSTANTIATE_TEST_SUITE_P(Contents, DamagedFileTest, ::testing::ValuesIn(kDamagedFiles),
                         [](const auto& info) { return info.param.name; });

TEST_F(SettingsStoreTest, SavingWorksAgainAfterADamagedFileWasPutAside) {
  WriteBytes(Path(), "not settings");
  {
    SettingsStore store = Reopen();
    store.SetInt("currentLevel", 1);
    ASSERT_TRUE(store.Flush());
  }
  SettingsStore next = Reopen();
  EXPECT_EQ(next.GetInt("currentLevel"), 1);
  EXPECT_EQ(log_.size(), 1u) << "only the damaged file is reported";
  EXPECT_EQ(ReadBytes(Aside(1)), "not settings");
}

}  // namespace
}  // namespace platform
