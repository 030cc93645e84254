// Shader programs kept from one run to the next: a renderer whose programs were kept draws the
// same picture as one that built them from their sources, and a kept file that can't be used is
// passed over, the program built afresh and the file written anew.
#include "tests/sdl/SdlTestKit.h"

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/backends/desktop/DesktopFileSystem.h"
#include "platform/backends/gles/ProgramCache.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using namespace platform;
using namespace sdltest;

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void WriteAll(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

constexpr std::size_t kHeaderSize = 32;  // magic, key, format, length, checksum
// The programs the test's picture draws with, each built when first needed: the shaded cube's,
// the shadow map's, the interface's rectangles and labels, and the pause icon's.
constexpr std::size_t kProgramCount = 4;

class KeptPrograms : public SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    if (IsSkipped()) return;
    folder = fs::path(testing::TempDir()) / ("dimroll_programs_" + std::to_string(getpid()));
    fs::remove_all(folder);
    cache = std::make_unique<gles::ProgramCache>(files, folder.string(),
                                                 [this](const std::string& line) { log.push_back(line); });
    if (!cache->usable()) GTEST_SKIP() << "the driver gives no program binaries out";
    // Every program in use: a shaded cube with its shadow, a plain panel, a label and an icon.
    Open([](Scene& s) {
      GameObject* canvas = AddShadedCubeAndCanvas(s);
      auto rect = [&](const char* name, glm::vec2 anchor) {
        GameObject* o = s.CreateObject(name, canvas);
        auto* r = o->AddComponent<RectTransform>();
        r->anchorMin = r->anchorMax = anchor;
        r->sizeDelta = {500, 300};
        return o;
      };
      rect("Panel", {0.3f, 0.85f})->AddComponent<Image>()->color = {1, 1, 1, 0.5f};
      rect("Icon", {0.7f, 0.85f})->AddComponent<Image>()->sprite = "pause";
      auto* label = rect("Label", {0.5f, 0.15f})->AddComponent<Text>();
      label->text = "42";
      label->fontSize = 200;
      label->color = {1, 1, 1, 1};
    });
    Step();
  }
  void TearDown() override {
    SceneFixture::TearDown();
    fs::remove_all(folder);
  }

  // A picture drawn by a renderer of its own, built through the cache.
  gles::Picture DrawThroughTheCache() {
    std::unique_ptr<gles::Renderer> renderer = gles::Renderer::Create(nullptr, cache.get());
    return Draw(nullptr, renderer.get());
  }

  std::vector<fs::path> KeptFiles() const {
    std::vector<fs::path> found;
    if (fs::exists(folder))
      for (const auto& entry : fs::directory_iterator(folder)) found.push_back(entry.path());
    std::sort(found.begin(), found.end());
    return found;
  }

  DesktopFileSystem files;
  fs::path folder;
  std::unique_ptr<gles::ProgramCache> cache;
  std::vector<std::string> log;
};

bool SamePicture(const gles::Picture& a, const gles::Picture& b) {
  return a.width == b.width && a.height == b.height && !a.rgba.empty() && a.rgba == b.rgba;
}

}  // namespace

TEST_F(KeptPrograms, AreLoadedByTheNextRendererAndDrawWhatTheSourcesDraw) {
  const gles::Picture fromSources = Draw();
  const gles::Picture first = DrawThroughTheCache();
  const std::vector<fs::path> kept = KeptFiles();
  ASSERT_EQ(kept.size(), kProgramCount) << "the cube's, the shadow map's, the interface's and the pause icon's";
  std::vector<fs::file_time_type> written;
  for (const fs::path& file : kept) written.push_back(fs::last_write_time(file));

  const gles::Picture loaded = DrawThroughTheCache();
  EXPECT_TRUE(SamePicture(fromSources, first));
  EXPECT_TRUE(SamePicture(fromSources, loaded));
  EXPECT_TRUE(log.empty()) << log.front();
  // Loaded, not built and written again.
  for (std::size_t i = 0; i < kept.size(); ++i) EXPECT_EQ(fs::last_write_time(kept[i]), written[i]) << kept[i];
}

TEST_F(KeptPrograms, ThatCannotBeUsedArePassedOverAndWrittenAnew) {
  const gles::Picture fromSources = Draw();
  DrawThroughTheCache();
  const std::vector<fs::path> kept = KeptFiles();
  ASSERT_EQ(kept.size(), kProgramCount);
  // Each kind of damage in turn, one to each file.
  struct Damage {
    const char* why;
    std::function<std::string(const std::string&, const std::string&)> make;  // (this file, another)
  };
  const Damage damages[] = {
      {"cut short", [](const std::string& own, const std::string&) { return own.substr(0, 20); }},
      {"damaged",
       [](const std::string& own, const std::string&) {
         std::string bytes = own;
         bytes[bytes.size() / 2] ^= 0x5a;
         return bytes;
       }},
      {"made for other sources or another driver", [](const std::string&, const std::string& other) { return other; }},
      {"refused by the driver",
       [](const std::string& own, const std::string&) {
         // Sound as far as the file goes, nonsense to the driver.
         std::string bytes = own;
         for (std::size_t i = kHeaderSize; i < bytes.size(); ++i) bytes[i] = char(i * 7);
         const std::uint64_t checksum = gles::ProgramCache::Checksum(std::string_view(bytes).substr(kHeaderSize));
         std::memcpy(bytes.data() + 24, &checksum, sizeof checksum);
         return bytes;
       }},
  };
  for (std::size_t i = 0; i < kept.size(); ++i)
    WriteAll(kept[i], damages[i % std::size(damages)].make(ReadAll(kept[i]), ReadAll(kept[(i + 1) % kept.size()])));

  const gles::Picture rebuilt = DrawThroughTheCache();
  EXPECT_TRUE(SamePicture(fromSources, rebuilt));
  ASSERT_EQ(log.size(), kept.size());
  for (const Damage& d : damages) {
    const bool named = std::any_of(log.begin(), log.end(),
                                   [&](const std::string& line) { return line.find(d.why) != std::string::npos; });
    EXPECT_TRUE(named) << "no log line says " << d.why;
  }

  // Written anew: the next renderer loads every one of them without a word.
  log.clear();
  const gles::Picture loaded = DrawThroughTheCache();
  EXPECT_TRUE(SamePicture(fromSources, loaded));
  EXPECT_TRUE(log.empty()) << log.front();
}

TEST_F(KeptPrograms, ALinkPlantedAtOnesNameIsReplacedAndWhatItPointsAtLeftAlone) {
  const gles::Picture fromSources = Draw();
  DrawThroughTheCache();
  const std::vector<fs::path> kept = KeptFiles();
  ASSERT_FALSE(kept.empty());
  const fs::path elsewhere = folder.parent_path() / (folder.filename().string() + "_elsewhere");
  WriteAll(elsewhere, "the player's own file");
  fs::remove(kept[0]);
  fs::create_symlink(elsewhere, kept[0]);

  const gles::Picture rebuilt = DrawThroughTheCache();
  EXPECT_TRUE(SamePicture(fromSources, rebuilt));
  EXPECT_EQ(ReadAll(elsewhere), "the player's own file");
  EXPECT_FALSE(fs::is_symlink(kept[0]));
  EXPECT_TRUE(fs::is_regular_file(kept[0]));
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("passed over"), std::string::npos) << log[0];
  fs::remove(elsewhere);

  log.clear();
  DrawThroughTheCache();
  EXPECT_TRUE(log.empty()) << log.front();
}
