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
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tools/bench/ChildRun.h"
#include "tools/bench/PeerProject.h"
#include "tools/bench/SlabGame.h"

namespace {

namespace fs = std::filesystem;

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
  std::fprintf(stderr,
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
    if (i + 1 >= argc) {
      error = name == "--rounds" || name == "--cores" || name == "--game" || name == "--engine" || name == "--peer"
                  ? name + " needs a value"
                  : "unknown option " + name;
      return false;
    }
    const std::string value = argv[++i];
    if (name == "--rounds") {
      o.rounds = std::atoi(value.c_str());
      if (o.rounds < 1 || o.rounds > 50) {
        error = "--rounds takes 1 to 50";
        return false;
      }
    } else if (name == "--cores") {
      if (value.empty() || value.find_first_not_of("0123456789,-") != std::string::npos) {
        error = "--cores takes a list such as 0-3 or 0,2,4,6";
        return false;
      }
      o.cores = value;
    } else if (name == "--game") {
      o.game = value;
    } else if (name == "--engine") {
      o.engine = value;
    } else if (name == "--peer") {
      o.peer = value;
    } else {
      error = "unknown option " + name;
      return false;
    }
  }
  return true;
}

// A program found on the PATH, or empty.
std::string OnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  for (std::size_t from = 0; from <= dirs.size();) {
    const std::size_t to = std::min(dirs.find(':', from), dirs.size());
    const fs::path candidate = fs::path(dirs.substr(from, to - from)) / name;
    if (to > from && access(candidate.c_str(), X_OK) == 0) return candidate.string();
    from = to + 1;
  }
  return "";
}

// The X server of the display this runs on, from the lock file it keeps with its process id.
pid_t XServer(std::string& name) {
  const char* display = std::getenv("DISPLAY");
  if (!display || display[0] != ':') return 0;
  const int number = std::atoi(display + 1);
  std::ifstream lock("/tmp/.X" + std::to_string(number) + "-lock");
  long pid = 0;
  if (!(lock >> pid) || pid <= 0) return 0;
  std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
  if (!std::getline(comm, name)) return 0;
  return pid_t(pid);
}

// A PNG file's width and height, from its header; (0, 0) when it is none.
std::array<int, 2> PngSize(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  unsigned char header[24] = {};
  if (!in.read(reinterpret_cast<char*>(header), sizeof header) || std::memcmp(header + 1, "PNG", 3) != 0)
    return {0, 0};
  auto be32 = [&](int at) {
    return int(header[at]) << 24 | int(header[at + 1]) << 16 | int(header[at + 2]) << 8 | int(header[at + 3]);
  };
  return {be32(16), be32(20)};
}

// The numbers after "key":[ in a report line, or (-1, -1).
std::array<int, 2> PairIn(const std::string& line, const std::string& key) {
  const std::size_t at = line.find("\"" + key + "\":[");
  if (at == std::string::npos) return {-1, -1};
  const char* p = line.c_str() + at + key.size() + 4;
  char* end = nullptr;
  const int a = int(std::strtol(p, &end, 10));
  const int b = end && *end == ',' ? int(std::strtol(end + 1, nullptr, 10)) : -1;
  return {a, b};
}

int IntIn(const std::string& line, const std::string& key) {
  const std::size_t at = line.find("\"" + key + "\":");
  return at == std::string::npos ? -1 : std::atoi(line.c_str() + at + key.size() + 3);
}

// The game's --screen that draws 540 x 1170 here: the window backend opens a window sized from
// the screen it is told of, which on some builds is not the same number of pixels. Found by
// asking for that size and looking at a screenshot, then asking again in proportion.
std::optional<std::string> ScreenFor540x1170(const std::string& game, const fs::path& folder, std::string& report) {
  std::array<int, 2> ask{kWidth, kHeight};
  for (int attempt = 0; attempt < 2; ++attempt) {
    const fs::path shot = folder / ("drawn" + std::to_string(attempt) + ".png");
    const std::string screen = std::to_string(ask[0]) + "x" + std::to_string(ask[1]);
    bench::Launch probe{bench::SlabGameCommand(game, folder / "calibration",
                                               "step 1\nscreenshot " + shot.string() + "\nstep 1\nquit\n"),
                        {"SDL_AUDIODRIVER=dummy"}, {"SDL_VIDEODRIVER", "DIMROLL_SHADOWS_EVERY_FRAME"}, 0};
    probe.args.insert(probe.args.end(), {"--screen", screen});
    const bench::Run run = bench::TimeFrames(probe);
    const std::array<int, 2> drawn = PngSize(shot);
    if (!run.ok || drawn[0] <= 0) {
      report = "the game did not draw a screenshot: " + run.error;
      return std::nullopt;
    }
    report += (report.empty() ? "" : "; ") + std::string("--screen ") + screen + " draws " +
              std::to_string(drawn[0]) + " x " + std::to_string(drawn[1]);
    if (drawn == std::array<int, 2>{kWidth, kHeight}) return screen;
    ask = {ask[0] * kWidth / drawn[0], ask[1] * kHeight / drawn[1]};
  }
  return std::nullopt;
}

// --- What runs -------------------------------------------------------------------------------

enum Who { kBare, kOurs, kEngine, kWhoCount };
const char* const kWhoNames[kWhoCount] = {"bare window", "ours", "engine"};

struct Variant {
  bool fair = false;
  bool pinned = false;
  std::string Name() const {
    return std::string(fair ? "fair" : "as shipped") + (pinned ? ", pinned" : ", all cores");
  }
};

struct Contestant {
  bench::Launch shipped, fair;  // the bare window is the same in both
  bool present = false;
  std::string absent;  // why not, when not
};

// The figures of one run, in the order they are printed.
enum Figure { kFrame, kCpu, kXCpu, kPeak, kAnon, kFirst, kFigureCount };
const char* const kFigureNames[kFigureCount] = {
    "frame (ms)",           "CPU per frame, process (ms)", "CPU per frame, X server (ms)",
    "peak resident (MB)",   "peak anonymous (MB)",         "first frame (ms)"};

std::array<double, kFigureCount> FiguresOf(const bench::Run& r) {
  return {r.frame * 1e3, r.cpuPerFrame * 1e3, r.watchedPerFrame * 1e3, r.peakMb, r.anonPeakMb, r.firstFrame * 1e3};
}

using Rounds = std::vector<std::array<double, kFigureCount>>;  // one entry per round

double MedianOf(const Rounds& rounds, int figure) {
  std::vector<double> v;
  for (const auto& r : rounds) v.push_back(r[figure]);
  return bench::Median(v);
}

// Per round, `combine` of ours and the other's figure: its median, least and greatest.
struct Spread {
  double median = 0, low = 0, high = 0;
};
Spread Paired(const Rounds& ours, const Rounds& other, int figure, const std::function<double(double, double)>& combine) {
  std::vector<double> v;
  for (std::size_t i = 0; i < std::min(ours.size(), other.size()); ++i) v.push_back(combine(ours[i][figure], other[i][figure]));
  if (v.empty()) return {};
  return {bench::Median(v), *std::min_element(v.begin(), v.end()), *std::max_element(v.begin(), v.end())};
}

std::string Format(const char* format, double a, double b = 0, double c = 0) {
  char text[64];
  std::snprintf(text, sizeof text, format, a, b, c);
  return text;
}

std::string LoadAverage() {
  std::ifstream file("/proc/loadavg");
  std::string a, b, c;
  file >> a >> b >> c;
  return a + " " + b + " " + c;
}

void PrintVariant(const Variant& v, const std::array<Rounds, kWhoCount>& runs, bool xMeasured) {
  std::printf("\n== %s\n", v.Name().c_str());
  std::printf("%-30s %12s %12s %12s %20s %14s\n", "", "bare window", "ours", "engine", "ours / engine",
              "ours - bare");
  for (int f = 0; f < kFigureCount; ++f) {
    if (f == kXCpu && !xMeasured) continue;
    std::string cells[kWhoCount];
    for (int w = 0; w < kWhoCount; ++w) cells[w] = runs[w].empty() ? "-" : Format("%.2f", MedianOf(runs[w], f));
    const Spread ratio = Paired(runs[kOurs], runs[kEngine], f, [](double a, double b) { return b > 0 ? a / b : 0; });
    const Spread over = Paired(runs[kOurs], runs[kBare], f, [](double a, double b) { return a - b; });
    const std::string ratioCell =
        runs[kEngine].empty() ? "-" : Format("%.2f (%.2f-%.2f)", ratio.median, ratio.low, ratio.high);
    const std::string overCell = runs[kBare].empty() ? "-" : Format("%+.2f", over.median);
    std::printf("%-30s %12s %12s %12s %20s %14s\n", kFigureNames[f], cells[kBare].c_str(), cells[kOurs].c_str(),
                cells[kEngine].c_str(), ratioCell.c_str(), overCell.c_str());
  }
}

// The goals for the game, against what was measured (medians of the rounds).
struct Goal {
  const char* what;
  Variant variant;
  int figure;
  bool overBare;  // a difference over the bare window, not a ratio of the engine's
  double most;
};
const Goal kGoals[] = {
    {"CPU per frame / engine's, as shipped", {false, false}, kCpu, false, 0.10},
    {"CPU per frame / engine's, fair", {true, false}, kCpu, false, 0.40},
    {"frame / engine's, as shipped, pinned", {false, true}, kFrame, false, 0.20},
    {"frame / engine's, fair, pinned", {true, true}, kFrame, false, 0.60},
    {"anonymous memory over bare (MB)", {false, false}, kAnon, true, 12},
    {"first frame over bare (ms)", {false, false}, kFirst, true, 25},
};

}  // namespace

int main(int argc, char** argv) {
  Options o;
  std::string error;
  if (!Parse(argc, argv, o, error)) return Usage(error);
  if (!std::getenv("DISPLAY")) return Usage("no X display: the windows are presented as on a desktop");
  std::string xName;
  const pid_t xServer = XServer(xName);
  const std::string taskset = OnPath("taskset");

  char folderTemplate[] = "/tmp/dimroll_side_by_side_XXXXXX";
  if (!mkdtemp(folderTemplate)) return Usage("cannot make a temporary folder");
  const fs::path folder = folderTemplate;
  struct Cleanup {
    fs::path folder;
    ~Cleanup() {
      std::error_code ignored;
      fs::remove_all(folder, ignored);
    }
  } cleanup{folder};

  // Every program presents on the X server (not SDL's offscreen driver) and plays no sound.
  const std::vector<std::string> env = {"SDL_AUDIODRIVER=dummy"};
  const std::vector<std::string> unset = {"SDL_VIDEODRIVER", "DIMROLL_SHADOWS_EVERY_FRAME"};
  std::array<Contestant, kWhoCount> who;

  who[kBare].shipped = {{OVERHEAD_BENCH_EXE, "--bare-window", std::to_string(kFrames), "auto"}, env, unset, xServer};
  who[kBare].fair = who[kBare].shipped;
  who[kBare].present = true;

  std::string calibration;
  const std::optional<std::string> screen = ScreenFor540x1170(o.game, folder, calibration);
  if (!screen) {
    std::fprintf(stderr, "side_by_side_bench: cannot make %s draw %d x %d (%s)\n", o.game.c_str(), kWidth, kHeight,
                 calibration.c_str());
    return 1;
  }
  who[kOurs].shipped = {bench::SlabGameCommand(o.game, folder / "game", bench::FramesScript(kFrames)), env, unset,
                        xServer};
  who[kOurs].shipped.args.insert(who[kOurs].shipped.args.end(), {"--screen", *screen});
  who[kOurs].fair = who[kOurs].shipped;
  who[kOurs].fair.env.push_back("DIMROLL_SHADOWS_EVERY_FRAME=1");
  who[kOurs].present = true;

  const std::string engine = o.engine.empty() ? OnPath("godot3") : o.engine;
  if (engine.empty() || access(engine.c_str(), X_OK) != 0) {
    who[kEngine].absent = o.engine.empty() ? "godot3 is not on the PATH (Debian's package godot3 brings it)"
                                           : o.engine + " cannot be run";
  } else if (!fs::exists(fs::path(o.peer) / "project.godot")) {
    who[kEngine].absent = "no peer project at " + o.peer + " (--peer DIR or DIMROLL_BENCH_PEER names another)";
  } else {
    std::string copyError;
    const fs::path shipped = folder / "peer-shipped", fair = folder / "peer-fair";
    if (!bench::CopyPeerProject(o.peer, shipped, false, copyError) ||
        !bench::CopyPeerProject(o.peer, fair, true, copyError)) {
      who[kEngine].absent = copyError;
    } else {
      who[kEngine].shipped = {{engine, "--audio-driver", "Dummy", "--path", shipped.string()}, env, unset, xServer};
      who[kEngine].fair = {{engine, "--audio-driver", "Dummy", "--path", fair.string()}, env, unset, xServer};
      who[kEngine].present = true;
    }
  }

  std::printf("Side by side: 150 shadowed cubes, %d x %d pixels drawn, %d frames; %d alternated rounds after a "
              "warm-up, medians (ratios: median and range of the rounds' own ratios)\n",
              kWidth, kHeight, kFrames, o.rounds);
  std::printf("ours:        %s on a 150-block slab, --screen %s (%s)\n", o.game.c_str(), screen->c_str(),
              calibration.c_str());
  std::printf("bare window: %s --bare-window (the same window and GL context, cleared and swapped)\n",
              OVERHEAD_BENCH_EXE);
  if (who[kEngine].present)
    std::printf("engine:      %s, peer project %s (run from copies in %s)\n", engine.c_str(), o.peer.c_str(),
                folder.c_str());
  else
    std::printf("engine:      skipped: %s\n", who[kEngine].absent.c_str());
  if (xServer)
    std::printf("X server:    %s, process %d\n", xName.c_str(), int(xServer));
  else
    std::printf("X server:    not found from DISPLAY's lock file; its CPU is not measured\n");
  std::printf("pinned:      %s\n", taskset.empty() ? "skipped: taskset is not on the PATH"
                                                   : ("taskset -c " + o.cores + " for the measured programs (not the X server)").c_str());
  std::printf("load average at the start: %s\n", LoadAverage().c_str());
  std::fflush(stdout);

  std::vector<Variant> variants = {{false, false}, {true, false}};
  if (!taskset.empty()) variants.insert(variants.end(), {{false, true}, {true, true}});
  auto launchFor = [&](int w, const Variant& v) {
    bench::Launch l = v.fair ? who[w].fair : who[w].shipped;
    if (v.pinned) l.args.insert(l.args.begin(), {taskset, "-c", o.cores});
    return l;
  };
  std::string engineSays[2];  // the engine's first report as shipped and in the fair mode
  // Whether a run drew what the others draw: the programs that say so report their drawn size.
  auto checkDrawn = [&](int w, const Variant& v, const bench::Run& r) -> std::string {
    const std::array<int, 2> want{kWidth, kHeight};
    if (w == kOurs) return "";
    if (PairIn(r.firstReport, "drawn") != want) return "draws " + r.firstReport + ", not 540 x 1170";
    if (w == kEngine) {
      if (PairIn(r.firstReport, "window") != want) return "its window is not 540 x 1170: " + r.firstReport;
      const bool fair = IntIn(r.firstReport, "oneMapLights") >= 1 && IntIn(r.firstReport, "shadowSize") == 1024 &&
                        IntIn(r.firstReport, "shadowFilter") == 0 && IntIn(r.firstReport, "hdr") == 0;
      if (v.fair && !fair) return "the fair settings did not take: " + r.firstReport;
      engineSays[v.fair] = r.firstReport;
    }
    return "";
  };

  // The key of a run: the bare window's is the same in both modes.
  std::map<std::string, Rounds> results;
  auto key = [](int w, const Variant& v) {
    return std::to_string(w) + (w == kBare ? std::string("-") : v.fair ? "f" : "s") + (v.pinned ? "p" : "a");
  };
  struct Step {
    int who;
    Variant variant;
  };
  std::vector<Step> order;
  for (const Variant& v : variants)
    for (int w = 0; w < kWhoCount; ++w) {
      if (!who[w].present || (w == kBare && v.fair)) continue;
      order.push_back({w, v});
    }

  auto runOne = [&](const Step& s, const char* label) -> bool {
    std::fprintf(stderr, "%s: %s, %s ... ", label, kWhoNames[s.who], s.variant.Name().c_str());
    const bench::Run r = bench::TimeFrames(launchFor(s.who, s.variant));
    std::string wrong = r.ok ? checkDrawn(s.who, s.variant, r) : r.error;
    if (!wrong.empty()) {
      std::fprintf(stderr, "failed\n");
      who[s.who].present = false;
      who[s.who].absent = wrong;
      std::printf("%s: left out: %s\n", kWhoNames[s.who], wrong.c_str());
      return false;
    }
    std::fprintf(stderr, "%.2f ms a frame, %.2f ms CPU\n", r.frame * 1e3, r.cpuPerFrame * 1e3);
    if (std::strcmp(label, "warm-up") != 0) results[key(s.who, s.variant)].push_back(FiguresOf(r));
    return true;
  };
  // Shader caches and page caches warm, and the engine's first start in a fresh project done.
  for (const Step& s : order)
    if (!s.variant.pinned && who[s.who].present) runOne(s, "warm-up");
  if (!who[kOurs].present) {
    std::fprintf(stderr, "side_by_side_bench: the game did not run: %s\n", who[kOurs].absent.c_str());
    return 1;
  }
  if (who[kEngine].present)
    std::printf("the engine reports, as shipped: %s\n                 fair:       %s\n", engineSays[0].c_str(),
                engineSays[1].c_str());
  for (int round = 0; round < o.rounds; ++round) {
    // Forwards, then backwards: a machine getting busier or quieter weighs on both alike.
    std::vector<Step> now = order;
    if (round % 2) std::reverse(now.begin(), now.end());
    const std::string label = "round " + std::to_string(round + 1) + "/" + std::to_string(o.rounds);
    for (const Step& s : now)
      if (who[s.who].present) runOne(s, label.c_str());
  }
  if (!who[kOurs].present) {
    std::fprintf(stderr, "side_by_side_bench: the game stopped running: %s\n", who[kOurs].absent.c_str());
    return 1;
  }

  std::map<std::string, std::array<Rounds, kWhoCount>> tables;
  for (const Variant& v : variants) {
    std::array<Rounds, kWhoCount> runs;
    for (int w = 0; w < kWhoCount; ++w)
      if (who[w].present) runs[w] = results[key(w, v)];
    PrintVariant(v, runs, xServer != 0);
    tables[v.Name()] = runs;
  }

  std::printf("\nGoals (medians):\n");
  for (const Goal& g : kGoals) {
    const auto table = tables.find(g.variant.Name());
    if (table == tables.end()) continue;
    const std::array<Rounds, kWhoCount>& runs = table->second;
    const Rounds& other = g.overBare ? runs[kBare] : runs[kEngine];
    if (other.empty()) {
      std::printf("  %-40s not measured\n", g.what);
      continue;
    }
    const Spread s = g.overBare ? Paired(runs[kOurs], other, g.figure, [](double a, double b) { return a - b; })
                                : Paired(runs[kOurs], other, g.figure, [](double a, double b) { return b > 0 ? a / b : 0; });
    std::printf("  %-40s %8.2f   at most %.2f: %s\n", g.what, s.median, g.most, s.median <= g.most ? "met" : "not yet");
  }
  std::printf("load average at the end: %s\n", LoadAverage().c_str());
  return 0;
}
