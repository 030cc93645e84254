// What a frame of the editor costs while it judges a level, the figure behind "never a frame
// over 4 ms": the editor runs headless on a level, an edit is made, and every frame is timed
// from the edit until the verdict is complete (the judging is spread over those frames). Also
// the frame of the edit itself, where the level's pieces are built afresh. Each frame is timed by
// the wall clock and by the processor time of the game's thread: on a machine busier than its
// cores, a frame the system took the processor from is long by the clock alone. Then, for every
// shipped level with its stocks, the whole judging's time (the verdict and the ideas it needs,
// worked out at once) and the frames it takes at the editor's share of a frame.
//
// Usage: editor_frame_bench [--rounds N]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "Scripts/EditorVerdict.h"
#include "Scripts/LevelEditor.h"
#include "Scripts/PuzzleLevel.h"
#include "platform/objects/Engine.h"
#include "scenes/BuiltinLevels.h"
#include "scenes/DraftJudge.h"
#include "scenes/EditorLevels.h"
#include "scenes/GameScenes.h"
#include "scenes/LevelLibrary.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Case {
  const char* name;
  std::string text;
};

// A slab of blocks with every pick-up the format allows over it and full stocks: more ways than
// the judge will search.
std::string BigLevel() {
  std::string text = "Rotators 9\nForklifts 9\nSpawnPoint 0 0 0\nFinish 31 0 30\n";
  for (int z = 0; z < 31; ++z)
    for (int x = 0; x < 32; ++x)
      if ((x || z) && (x != 31 || z != 30))
        text += "Block " + std::to_string(x) + " 0 " + std::to_string(z) + "\n";
  for (int i = 0; i < 16; ++i)
    text += "RotatorCollectible " + std::to_string(2 * i) + " 2 " + std::to_string(i) + "\n";
  return text;
}

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The processor time this thread has had, in milliseconds.
double ThreadMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

double Worst(const std::vector<double>& v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }

void Run(const Case& c, int rounds) {
  LevelFile level;
  std::string error;
  if (!ParseLevelFile(c.text, c.name, level, error)) {
    std::printf("%s: %s\n", c.name, error.c_str());
    return;
  }
  std::vector<double> frames, frameCpu, editFrames;
  std::size_t pieces = 0;
  std::string verdict;
  int judgingFrames = 0;
  for (int round = 0; round < rounds; ++round) {
    ResetGameStatics();
    platform::Engine engine;
    if (!RegisterGameScenes(engine, GameOptions{}, error)) return;
    engine.OpenScene("Editor");
    engine.Frame(1.0f / 60);
    LevelEditor& editor = *LevelEditor::instance;
    LevelDraft* draft = editor.draft();
    LoadDraft(level, *draft);
    for (int i = 0; i < 5; ++i) engine.Frame(1.0f / 60);  // built, and the first verdict under way
    while (!EditorVerdict::instance->verdict().complete) engine.Frame(1.0f / 60);
    // The edit: one more block, in a frame of its own; then the judging of the changed level.
    draft->Place("Block", {-1, 0, 0});
    Clock::time_point start = Clock::now();
    engine.Frame(1.0f / 60);
    editFrames.push_back(Ms(Clock::now() - start));
    judgingFrames = 1;
    while (!EditorVerdict::instance->verdict().complete) {
      start = Clock::now();
      const double cpu = ThreadMs();
      engine.Frame(1.0f / 60);
      frames.push_back(Ms(Clock::now() - start));
      frameCpu.push_back(ThreadMs() - cpu);
      ++judgingFrames;
    }
    pieces = draft->pieces().size();
    verdict = VerdictTitle(EditorVerdict::instance->verdict());
  }
  ResetGameStatics();
  std::printf(
      "%-28s %5zu pieces  %-28s judged over %4d frames  frame median %.2f ms, worst %.2f ms (processor %.2f "
      "ms);"
      "  the edit's frame median %.2f ms, worst %.2f ms\n",
      c.name, pieces, verdict.c_str(), judgingFrames, Median(frames), Worst(frames), Worst(frameCpu),
      Median(editFrames), Worst(editFrames));
}

// Every shipped level judged whole, the best of `rounds`; and as the editor judges it, in
// slices of its share of a frame.
void JudgeShippedLevels(int rounds) {
  double longest = 0, total = 0;
  for (int index = 0; index < kLevelCount; ++index) {
    LevelFile level;
    std::string error;
    if (!ParseLevelFile(kBuiltinLevelTexts[index], "level", level, error)) continue;
    level.rotators = RotatorStock(index);
    level.forklifts = ForkliftStock(index);
    LevelDraft draft(EditorLimits());
    if (!LoadDraft(level, draft)) continue;
    const std::unique_ptr<LevelJudge> judge = MakeDraftJudge();
    double best = 1e9;
    for (int round = 0; round < rounds; ++round) {
      judge->Begin(draft);
      const Clock::time_point start = Clock::now();
      judge->Work(3600);
      best = std::min(best, Ms(Clock::now() - start));
    }
    const std::string verdict = VerdictTitle(judge->verdict());
    const std::size_t states = judge->verdict().states;
    judge->Begin(draft);
    int slices = 1;
    while (!judge->Work(EditorVerdict::kSecondsPerFrame)) ++slices;
    std::printf(
        "shipped level %2d  %-22s %6zu positions  judged in %7.2f ms  (%3d frames at %.1f ms a frame)\n",
        index, verdict.c_str(), states, best, slices, EditorVerdict::kSecondsPerFrame * 1000);
    longest = std::max(longest, best);
    total += best;
  }
  std::printf("shipped levels: the longest judging %.2f ms, all %d %.1f ms\n", longest, kLevelCount, total);
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = 5;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--rounds") == 0) rounds = std::max(1, std::atoi(argv[i + 1]));
  const std::vector<Case> cases = {
      {"level 21 (14325 positions)", std::string("Rotators 1\nForklifts 1\n") + kBuiltinLevelTexts[21]},
      {"level 20", std::string("Rotators 1\n") + kBuiltinLevelTexts[20]},
      {"level 29", std::string("Rotators 1\nForklifts 2\n") + kBuiltinLevelTexts[29]},
      {"1008 pieces, full stocks", BigLevel()},
  };
  for (const Case& c : cases) Run(c, rounds);
  JudgeShippedLevels(rounds);
  return 0;
}
