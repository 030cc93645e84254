// The game side by side with a general 3D engine drawing the same thing, in one run: 150 shadowed
// cubes (the game on its 150-block slab, the engine on the peer project's scene), 540 x 1170
// pixels drawn, 600 frames, next to the empty window with the same GL context (overhead_bench
// --bare-window), each run as its own process on the X server of the run (xvfb-run). Runs
// alternate, several rounds over; for each program: frame time, CPU per frame of its own process
// and of the X server, peak resident and anonymous memory, time to the first presented frame,
// and the game's figures as a ratio of the engine's and over the empty window's. Two modes:
// as shipped, and fair, where the game draws its shadow map every frame and the engine has one
// 1024 map without filtering or HDR; each with every core, and pinned to the same few cores.
//
//   side_by_side_bench [--rounds N] [--cores LIST] [--game PATH] [--engine PATH] [--peer DIR]
//
// --peer (or DIMROLL_BENCH_PEER) names the peer project; without the engine or the project the
// engine's part is skipped with a message and the rest still runs. See ARCHITECTURE.md, "Speed
// figures", for why it measures as it does.
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tools/bench/ChildRun.h"
#include "tools/bench/PeerProject.h"
#include "tools/bench/SideBySideReport.h"
#include "tools/bench/SlabGame.h"

namespace {

namespace fs = std::filesystem;
using namespace bench;

constexpr int kFrames = 600;  // the peer scene quits after as many
constexpr int kWidth = 540;
constexpr int kHeight = 1170;

struct Options {
  int rounds = 3;
  std::string cores = "0-3";
  std::string game = DIMROLL_EXE;
  std::string engine;  // empty: godot3 on the PATH
  std::string peer = DIMROLL_BENCH_PEER;
};

int Usage(const std::string& error) {
  if (!error.empty()) std::fprintf(stderr, "side_by_side_bench: %s\n", error.c_str());
  std::fprintf(
      stderr,
      "usage: side_by_side_bench [--rounds N] [--cores LIST] [--game PATH] [--engine PATH] [--peer DIR]\n"
      "  --rounds N     alternated rounds after the warm-up (default 3)\n"
      "  --cores LIST   the cores both are pinned to in the pinned variant, as taskset -c takes them\n"
      "                 (default 0-3)\n"
      "  --game PATH    the game to measure (default: this build's; also DIMROLL_BENCH_GAME)\n"
      "  --engine PATH  the general engine (default: godot3 on the PATH)\n"
      "  --peer DIR     the engine's project (default: %s; also DIMROLL_BENCH_PEER)\n"
      "Run it on an X server: xvfb-run -a -s \"-screen 0 600x1300x24\" side_by_side_bench\n",
      DIMROLL_BENCH_PEER);
  return 2;
}

bool Parse(int argc, char** argv, Options& o, std::string& error) {
  if (const char* game = std::getenv("DIMROLL_BENCH_GAME"); game && *game) o.game = game;
  if (const char* peer = std::getenv("DIMROLL_BENCH_PEER"); peer && *peer) o.peer = peer;
  for (int i = 1; i < argc; ++i) {
    const std::string name = argv[i];
    if (name == "--help" || name == "-h") return false;
    std::string* text = name == "--cores"    ? &o.cores
                        : name == "--game"   ? &o.game
                        : name == "--engine" ? &o.engine
                        : name == "--peer"   ? &o.peer
                                             : nullptr;
    if (!text && name != "--rounds") {
      error = "unknown option " + name;
      return false;
    }
    if (i + 1 >= argc) {
      error = name + " needs a value";
      return false;
    }
    const std::string value = argv[++i];
    if (text) *text = value;
    if (name == "--rounds" && ((o.rounds = std::atoi(value.c_str())) < 1 || o.rounds > 50)) {
      error = "--rounds takes 1 to 50";
      return false;
    }
    if (name == "--cores" &&
        (value.empty() || value.find_first_not_of("0123456789,-") != std::string::npos)) {
      error = "--cores takes a list such as 0-3 or 0,2,4,6";
      return false;
    }
  }
  return true;
}

// The numbers after "key":[ in a report line, or (-1, -1).
std::array<int, 2> PairIn(const std::string& line, const std::string& key) {
  const std::size_t at = line.find("\"" + key + "\":[");
  if (at == std::string::npos) return {-1, -1};
  char* end = nullptr;
  const int a = int(std::strtol(line.c_str() + at + key.size() + 4, &end, 10));
  const int b = end && *end == ',' ? int(std::strtol(end + 1, nullptr, 10)) : -1;
  return {a, b};
}

int IntIn(const std::string& line, const std::string& key) {
  const std::size_t at = line.find("\"" + key + "\":");
  return at == std::string::npos ? -1 : std::atoi(line.c_str() + at + key.size() + 3);
}

std::string LoadAverage() {
  std::ifstream file("/proc/loadavg");
  std::string a, b, c;
  file >> a >> b >> c;
  return a + " " + b + " " + c;
}

// One of the three programs: how it is started in each mode, and whether it is in the race.
struct Contestant {
  Launch shipped, fair;  // the empty window is the same in both
  bool present = false;
  std::string absent;  // why not, when not
};

class SideBySide {
 public:
  explicit SideBySide(const Options& options) : o_(options) {}

  // Finds and prepares the three programs into `folder`; false when the game can't be measured.
  bool Prepare(const fs::path& folder);
  // The warm-up, then the rounds; false when the game stopped running, with the reason printed.
  bool Race();
  void Print() const;

 private:
  struct Step {
    int who;
    Variant variant;
  };
  Launch LaunchFor(const Step& s) const;
  std::string Check(const Step& s, const bench::Run& r);
  void RunOne(const Step& s, const std::string& label, bool keep);
  static std::string Key(const Step& s) {
    const char* mode = s.who == kBare ? "-" : s.variant.fair ? "f" : "s";
    return std::to_string(s.who) + mode + (s.variant.pinned ? "p" : "a");
  }

  Options o_;
  std::array<Contestant, kWhoCount> who_;
  std::string screen_, calibration_, engine_, xName_, taskset_;
  pid_t xServer_ = 0;
  std::vector<Variant> variants_;
  std::vector<Step> order_;
  std::map<std::string, Rounds> rounds_;
  std::string engineSays_[2];  // the engine's first report as shipped and in the fair mode
};

bool SideBySide::Prepare(const fs::path& folder) {
  xServer_ = XServer(xName_);
  taskset_ = OnPath("taskset");
  // Every program presents on the X server (not SDL's offscreen driver) and plays no sound.
  const std::vector<std::string> env = {"SDL_AUDIODRIVER=dummy"};
  const std::vector<std::string> unset = {"SDL_VIDEODRIVER", "DIMROLL_SHADOWS_EVERY_FRAME"};

  who_[kBare].shipped = {
      {OVERHEAD_BENCH_EXE, "--bare-window", std::to_string(kFrames), "auto"}, env, unset, xServer_};
  who_[kBare].fair = who_[kBare].shipped;
  who_[kBare].present = true;

  const std::optional<std::string> screen = ScreenThatDraws(o_.game, folder, kWidth, kHeight, calibration_);
  if (!screen) {
    std::fprintf(stderr, "side_by_side_bench: cannot make %s draw %d x %d (%s)\n", o_.game.c_str(), kWidth,
                 kHeight, calibration_.c_str());
    return false;
  }
  screen_ = *screen;
  Contestant& ours = who_[kOurs];
  ours.shipped = {SlabGameCommand(o_.game, folder / "game", FramesScript(kFrames)), env, unset, xServer_};
  ours.shipped.args.insert(ours.shipped.args.end(), {"--screen", screen_});
  ours.fair = ours.shipped;
  ours.fair.env.push_back("DIMROLL_SHADOWS_EVERY_FRAME=1");
  ours.present = true;

  Contestant& engine = who_[kEngine];
  engine_ = o_.engine.empty() ? OnPath("godot3") : o_.engine;
  const fs::path shipped = folder / "peer-shipped", fair = folder / "peer-fair";
  if (engine_.empty() || access(engine_.c_str(), X_OK) != 0) {
    engine.absent = o_.engine.empty() ? "godot3 is not on the PATH (Debian's package godot3 brings it)"
                                      : o_.engine + " cannot be run";
  } else if (!fs::exists(fs::path(o_.peer) / "project.godot")) {
    engine.absent = "no peer project at " + o_.peer + " (--peer DIR or DIMROLL_BENCH_PEER names another)";
  } else if (CopyPeerProject(o_.peer, shipped, false, engine.absent) &&
             CopyPeerProject(o_.peer, fair, true, engine.absent)) {
    engine.shipped = {{engine_, "--audio-driver", "Dummy", "--path", shipped.string()}, env, unset, xServer_};
    engine.fair = {{engine_, "--audio-driver", "Dummy", "--path", fair.string()}, env, unset, xServer_};
    engine.present = true;
  }

  variants_ = {{false, false}, {true, false}};
  if (!taskset_.empty()) variants_.insert(variants_.end(), {{false, true}, {true, true}});
  for (const Variant& v : variants_)
    for (int w = 0; w < kWhoCount; ++w)
      if (who_[w].present && !(w == kBare && v.fair)) order_.push_back({w, v});

  std::printf(
      "Side by side: 150 shadowed cubes, %d x %d pixels drawn, %d frames; %d alternated rounds after a "
      "warm-up, medians (ratios and differences: median and range of the rounds' own)\n",
      kWidth, kHeight, kFrames, o_.rounds);
  std::printf("ours:        %s on a 150-block slab, --screen %s (%s)\n", o_.game.c_str(), screen_.c_str(),
              calibration_.c_str());
  std::printf("bare window: %s --bare-window (the same window and GL context, cleared and swapped)\n",
              OVERHEAD_BENCH_EXE);
  if (engine.present)
    std::printf("engine:      %s, peer project %s (run from copies in %s)\n", engine_.c_str(),
                o_.peer.c_str(), folder.c_str());
  else
    std::printf("engine:      skipped: %s\n", engine.absent.c_str());
  if (xServer_)
    std::printf("X server:    %s, process %d\n", xName_.c_str(), int(xServer_));
  else
    std::printf("X server:    not found from DISPLAY's lock file; its CPU is not measured\n");
  if (taskset_.empty())
    std::printf("pinned:      skipped: taskset is not on the PATH\n");
  else
    std::printf("pinned:      taskset -c %s for the measured programs (not the X server)\n",
                o_.cores.c_str());
  std::printf("load average at the start: %s\n", LoadAverage().c_str());
  std::fflush(stdout);
  return true;
}

Launch SideBySide::LaunchFor(const Step& s) const {
  Launch l = s.variant.fair ? who_[s.who].fair : who_[s.who].shipped;
  if (s.variant.pinned) l.args.insert(l.args.begin(), {taskset_, "-c", o_.cores});
  return l;
}

// Why a run can't stand beside the others, or nothing: the empty window and the engine report
// the size they drew, and the engine the shadow and HDR settings it drew with.
std::string SideBySide::Check(const Step& s, const bench::Run& r) {
  if (!r.ok) return r.error;
  const std::array<int, 2> want{kWidth, kHeight};
  if (s.who == kOurs) return "";  // its size was checked on a screenshot
  if (PairIn(r.firstReport, "drawn") != want) return "draws " + r.firstReport + ", not 540 x 1170";
  if (s.who == kEngine) {
    if (PairIn(r.firstReport, "window") != want) return "its window is not 540 x 1170: " + r.firstReport;
    const bool fair = IntIn(r.firstReport, "oneMapLights") >= 1 &&
                      IntIn(r.firstReport, "shadowSize") == 1024 &&
                      IntIn(r.firstReport, "shadowFilter") == 0 && IntIn(r.firstReport, "hdr") == 0;
    if (s.variant.fair && !fair) return "the fair settings did not take: " + r.firstReport;
    engineSays_[s.variant.fair] = r.firstReport;
  }
  return "";
}

void SideBySide::RunOne(const Step& s, const std::string& label, bool keep) {
  if (!who_[s.who].present) return;
  std::fprintf(stderr, "%s: %s, %s ... ", label.c_str(), kWhoNames[s.who], s.variant.Name().c_str());
  const bench::Run r = TimeFrames(LaunchFor(s));
  const std::string wrong = Check(s, r);
  if (!wrong.empty()) {
    std::fprintf(stderr, "failed\n");
    who_[s.who].present = false;
    who_[s.who].absent = wrong;
    std::printf("%s: left out: %s\n", kWhoNames[s.who], wrong.c_str());
    return;
  }
  std::fprintf(stderr, "%.2f ms a frame, %.2f ms CPU\n", r.frame * 1e3, r.cpuPerFrame * 1e3);
  if (keep) rounds_[Key(s)].push_back(FiguresOf(r));
}

bool SideBySide::Race() {
  // Shader caches and page caches warm, and the engine's first start in a fresh project done.
  for (const Step& s : order_)
    if (!s.variant.pinned) RunOne(s, "warm-up", false);
  for (int round = 0; round < o_.rounds && who_[kOurs].present; ++round) {
    // Forwards, then backwards: a machine getting busier or quieter weighs on all alike.
    std::vector<Step> now = order_;
    if (round % 2) std::reverse(now.begin(), now.end());
    for (const Step& s : now)
      RunOne(s, "round " + std::to_string(round + 1) + "/" + std::to_string(o_.rounds), true);
  }
  if (!who_[kOurs].present)
    std::fprintf(stderr, "side_by_side_bench: the game did not run: %s\n", who_[kOurs].absent.c_str());
  return who_[kOurs].present;
}

void SideBySide::Print() const {
  if (who_[kEngine].present)
    std::printf("the engine reports, as shipped: %s\n                 fair:       %s\n",
                engineSays_[0].c_str(), engineSays_[1].c_str());
  Results results;
  for (const Variant& v : variants_) {
    Table& table = results[v.Name()];
    for (int w = 0; w < kWhoCount; ++w) {
      const auto found = rounds_.find(Key({w, v}));
      if (who_[w].present && found != rounds_.end()) table[w] = found->second;
    }
    PrintTable(v, table, xServer_ != 0);
  }
  PrintGoals(results);
  std::printf("load average at the end: %s\n", LoadAverage().c_str());
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  std::string error;
  if (!Parse(argc, argv, o, error)) return Usage(error);
  if (!std::getenv("DISPLAY")) return Usage("no X display: the windows are presented as on a desktop");
  char folderName[] = "/tmp/dimroll_side_by_side_XXXXXX";
  if (!mkdtemp(folderName)) return Usage("cannot make a temporary folder");
  const fs::path folder = folderName;
  SideBySide bench(o);
  const bool measured = bench.Prepare(folder) && bench.Race();
  if (measured) bench.Print();
  std::error_code ignored;
  fs::remove_all(folder, ignored);
  return measured ? 0 : 1;
}
