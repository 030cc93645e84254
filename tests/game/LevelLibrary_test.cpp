// The set of 30 levels: built-in files, replaced one by one from an override folder, and every
// override that cannot be used refused with a message naming the file.
#include "scenes/LevelLibrary.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/backends/desktop/DesktopFileSystem.h"

namespace {

namespace fs = std::filesystem;

class LevelOverrides : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "dimroll-levels-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }
  void Write(const std::string& name, const std::string& text) { std::ofstream(dir_ / name) << text; }
  bool Load(std::string& error) { return LoadLevelSet(&files_, dir_.string(), levels_, error); }

  fs::path dir_;
  platform::DesktopFileSystem files_;
  LevelSet levels_;
};

TEST_F(LevelOverrides, AnOverrideReplacesOnlyItsOwnLevel) {
  Write("03.level", "SpawnPoint 0 0 0\nFinish 1 0 0\n");
  LevelSet builtIn;
  std::string error;
  ASSERT_TRUE(LoadLevelSet(nullptr, "", builtIn, error)) << error;
  ASSERT_TRUE(Load(error)) << error;
  EXPECT_EQ(levels_[3], (LevelFile{{{"SpawnPoint", {0, 0, 0}}, {"Finish", {1, 0, 0}}}}));
  EXPECT_EQ(levels_[2], builtIn[2]);
  EXPECT_EQ(levels_[4], builtIn[4]);
}

// An override that is there but cannot be read would otherwise be replaced by the built-in
// level without a word, and the player would never learn that their level did not load.
TEST_F(LevelOverrides, AnOverrideThatExistsButCannotBeReadIsAnErrorNamingTheFile) {
  fs::create_directories(dir_ / "03.level");
  std::string error;
  EXPECT_FALSE(Load(error));
  EXPECT_EQ(error.rfind((dir_ / "03.level").string() + ": can't be read", 0), 0u) << error;
}

TEST_F(LevelOverrides, AMalformedOverrideIsAnErrorNamingFileAndLine) {
  Write("07.level", "SpawnPoint 0 0 0\nBlock 1 " + std::string(1 << 20, 'z') + " 0\n");
  std::string error;
  EXPECT_FALSE(Load(error));
  EXPECT_EQ(error.rfind((dir_ / "07.level").string() + ":2: y coordinate 'zzz", 0), 0u) << error.substr(0, 300);
  EXPECT_LT(error.size(), dir_.string().size() + 150) << "the message quotes only an excerpt";
}

}  // namespace
