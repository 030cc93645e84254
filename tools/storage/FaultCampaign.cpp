// Every storage fault, one run of the game each, traced by strace: a save that cannot be read,
// every way a save can fail to be written, a data folder that cannot be made, what can lie at the
// save's name or at the old temporary name (a folder, a FIFO, a link out of the folder, a link to
// a device, a gigabyte, damage), and a second copy. For each: the player is told (the store's
// notice, on the card) or saving simply works; nothing is lost (the progress from before the run
// is all there, and what the run set is there too wherever saving works); and no file outside
// the data folder is created, written, renamed or removed.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "tools/storage/Campaigns.h"
#include "tools/storage/GameRun.h"

namespace storage {
namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
void WriteBytes(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

std::string FindOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string rest = path ? path : "";
  while (!rest.empty()) {
    const std::size_t colon = rest.find(':');
    const std::string dir = rest.substr(0, colon);
    rest = colon == std::string::npos ? "" : rest.substr(colon + 1);
    const std::string candidate = dir + "/" + name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

struct Fault {
  const char* name;
  const char* faults;                                       // DIMROLL_FILE_FAULTS
  std::function<void(const fs::path& data, const fs::path& outside)> prepare;
  const char* notice;                                       // null: progress is kept
  bool priorSave = true;                                    // a save from before the run to keep
};

// The paths the traced game changed (created, opened for writing, renamed, removed), from strace
// -y output, where a descriptor shows the path it stands for.
std::vector<std::string> ChangedPaths(const fs::path& trace) {
  std::vector<std::string> paths;
  std::ifstream in(trace);
  static const std::regex call(R"(^\d+\s+(\w+)\((.*)\)\s+=\s+(-?\d+))");
  static const std::regex quoted(R"re((?:(\w+)<([^>]*)>,\s*)?"((?:[^"\\]|\\.)*)")re");
  for (std::string line; std::getline(in, line);) {
    std::smatch m;
    if (!std::regex_search(line, m, call) || m[3].str().front() == '-') continue;  // failed calls change nothing
    const std::string name = m[1], args = m[2];
    const bool opens = name == "open" || name == "openat" || name == "creat";
    if (opens && args.find("O_WRONLY") == std::string::npos && args.find("O_RDWR") == std::string::npos &&
        args.find("O_CREAT") == std::string::npos && args.find("O_TRUNC") == std::string::npos)
      continue;
    if (name == "ftruncate") {
      const std::size_t lt = args.find('<'), gt = args.find('>');
      if (lt != std::string::npos && gt != std::string::npos) paths.push_back(args.substr(lt + 1, gt - lt - 1));
      continue;
    }
    for (auto it = std::sregex_iterator(args.begin(), args.end(), quoted); it != std::sregex_iterator(); ++it) {
      std::string path = (*it)[3];
      const std::string base = (*it)[2];
      if (!path.empty() && path.front() != '/' && !base.empty()) path = base + "/" + path;
      paths.push_back(path);
      if (name != "rename" && name != "renameat" && name != "renameat2" && name != "link" && name != "linkat" &&
          name != "symlink" && name != "symlinkat")
        break;  // one path for the rest
    }
  }
  return paths;
}

bool Within(const std::string& path, const fs::path& folder) {
  const std::string f = folder.string();
  return path == f || (path.size() > f.size() && path.compare(0, f.size(), f) == 0 && path[f.size()] == '/');
}

}  // namespace

int FaultCampaign(const CampaignOptions& options) {
  const std::string strace = FindOnPath("strace");
  if (strace.empty()) {
    std::printf("strace is not installed (apt-get install strace): the writes cannot be traced\n");
    return 2;
  }
  fs::remove_all(options.work);
  fs::create_directories(options.work);
  const fs::path root = fs::canonical(options.work);
  const fs::path data = root / "data", outside = root / "outside";
  const auto mkfifo = [](const fs::path& p) { ::mkfifo(p.c_str(), 0644); };

  const Fault faults[] = {
      {"a read error (EIO) at start", "read:EIO", nullptr, "cannot be read"},
      {"no permission to read the save (EACCES)", "read:EACCES", nullptr, "cannot be read"},
      {"a full disk (ENOSPC)", "write:ENOSPC", nullptr, "the disk is full"},
      {"the disk quota used up (EDQUOT)", "write:EDQUOT", nullptr, "the disk quota is used up"},
      {"a read-only disk (EROFS)", "write:EROFS", nullptr, "the disk is read-only"},
      {"a write error (EIO)", "write:EIO", nullptr, "input/output error"},
      {"no permission to write (EACCES)", "write:EACCES", nullptr, "no permission to write"},
      {"a file where the data folder should be", nullptr,
       [](const fs::path& d, const fs::path&) { fs::remove_all(d); WriteBytes(d, "a file"); },
       "the data folder cannot be made", false},
      {"a folder named settings.txt.tmp", nullptr,
       [](const fs::path& d, const fs::path&) { fs::create_directories(d / "settings.txt.tmp"); }, nullptr},
      {"a FIFO at settings.txt.tmp", nullptr, [&](const fs::path& d, const fs::path&) { mkfifo(d / "settings.txt.tmp"); },
       nullptr},
      {"a link at settings.txt.tmp to a file outside", nullptr,
       [](const fs::path& d, const fs::path& o) { fs::create_symlink(o / "precious.txt", d / "settings.txt.tmp"); },
       nullptr},
      {"settings.txt a link to a save outside", nullptr,
       [](const fs::path& d, const fs::path& o) {
         fs::rename(d / "settings.txt", o / "linked-save.txt");
         fs::create_symlink(o / "linked-save.txt", d / "settings.txt");
       },
       nullptr},
      {"a FIFO at settings.txt", nullptr,
       [&](const fs::path& d, const fs::path&) { fs::remove(d / "settings.txt"); mkfifo(d / "settings.txt"); }, nullptr,
       false},
      {"settings.txt a link to /dev/zero", nullptr,
       [](const fs::path& d, const fs::path&) { fs::remove(d / "settings.txt"); fs::create_symlink("/dev/zero", d / "settings.txt"); },
       nullptr, false},
      {"a sparse gigabyte at settings.txt", nullptr,
       [](const fs::path& d, const fs::path&) { fs::resize_file(d / "settings.txt", std::uintmax_t(1) << 30); }, nullptr,
       false},
      {"a folder at settings.txt", nullptr,
       [](const fs::path& d, const fs::path&) { fs::remove(d / "settings.txt"); fs::create_directories(d / "settings.txt"); },
       nullptr, false},
      {"a damaged save", nullptr, [](const fs::path& d, const fs::path&) { WriteBytes(d / "settings.txt", "dimroll-settings 1\nint"); },
       nullptr, false},
      {"a second copy of the game on the folder", nullptr, nullptr, "already running"},
  };

  int failures = 0, told = 0, kept = 0;
  std::set<std::string> outsideWrites;
  for (const Fault& fault : faults) {
    std::vector<std::string> problems;
    fs::remove_all(data);
    fs::remove_all(outside);
    fs::create_directories(outside);
    WriteBytes(outside / "precious.txt", "the player's own file");
    {  // the progress from before the run, saved by the game itself
      GameRun before;
      before.Start(options.game, data, {}, root / "stderr-before.txt");
      before.Ask("store set campaign int 10");
      before.Ask("store set currentLevel int 3");
      if (before.Finish() != 0) problems.push_back("the save before the run was not made");
    }
    const std::string priorBytes = ReadBytes(data / "settings.txt");
    if (fault.prepare) fault.prepare(data, outside);

    GameRun owner;  // for the second copy
    if (std::string(fault.name).find("second copy") != std::string::npos) {  // (the owner of the folder)
      owner.Start(options.game, data, {}, root / "stderr-owner.txt");
      owner.Ask("step");
    }
    const fs::path trace = root / "trace.txt";
    GameRun run;
    run.Start(options.game, data, {}, root / "stderr.txt", fault.faults,
              {strace, "-f", "-y", "-qq", "-o", trace.string(), "-e",
               "trace=open,openat,creat,rename,renameat,renameat2,unlink,unlinkat,mkdir,mkdirat,rmdir,symlink,"
               "symlinkat,link,linkat,truncate,ftruncate",
               "--"});
    run.Ask("step 2");
    run.Ask("store set campaign int 11");
    nlohmann::json status;
    for (int frame = 0; frame < 600; ++frame) {
      run.Ask("step");
      status = run.Ask("store status");
      if (status.value("kept", true) == false || status.value("pending", true) == false) break;
      ::usleep(1000);
    }
    run.Ask("step 2");  // the card follows the notice in the next frame
    const nlohmann::json card = run.Ask("get SaveNotice");
    run.Ask("quit");
    const int exitStatus = run.Finish();
    if (owner.process.running()) owner.Finish();

    const bool expectKept = fault.notice == nullptr;
    const std::string notice = status.value("notice", "");
    if (status.value("kept", false) != expectKept) problems.push_back("kept: " + status.dump());
    if (!expectKept && notice.find(fault.notice) == std::string::npos) problems.push_back("the notice: " + notice);
    if (card.value("activeInHierarchy", expectKept) == expectKept) problems.push_back("the card: " + card.dump());
    if (exitStatus != (expectKept ? 0 : 1)) problems.push_back("exit status " + std::to_string(exitStatus));
    // Nothing lost: where saving works, the run's change and the earlier progress; where it does
    // not, the earlier save exactly as it was.
    const SavedState after = ReadSave(data);
    const bool secondCopy = std::string(fault.name).find("second copy") != std::string::npos;
    if (fs::is_directory(data) && !after.whole) problems.push_back("the save is not whole: " + after.problem);
    if (expectKept) {
      if (after.Int("campaign") != 11) problems.push_back("the run's change is not in the save: " + after.values.dump());
      if (fault.priorSave && after.Int("currentLevel") != 3) problems.push_back("earlier progress lost: " + after.values.dump());
    } else if (fault.priorSave) {
      // The earlier save as it was (the owner of a second copy's folder may have saved since:
      // then its progress, and nothing of the second copy's).
      if (!secondCopy && ReadBytes(data / "settings.txt") != priorBytes) problems.push_back("the earlier save changed");
      if (after.Int("campaign") != 10 || after.Int("currentLevel") != 3)
        problems.push_back("earlier progress lost or overwritten: " + after.values.dump());
    }
    if (ReadBytes(outside / "precious.txt") != "the player's own file") problems.push_back("a file outside was written");
    for (const std::string& path : ChangedPaths(trace)) {
      // Making the data folder makes its missing parents; nothing else outside it changes.
      if (Within(path, data) || (Within(data.string(), path) && path != data.string())) continue;
      outsideWrites.insert(path);
      problems.push_back("changed outside the data folder: " + path);
    }
    (expectKept ? kept : told) += 1;
    std::printf("%s %s: %s%s\n", problems.empty() ? "ok  " : "FAIL", fault.name,
                expectKept ? "saving works" : ("told: " + notice).c_str(),
                expectKept ? "" : (" (exit status " + std::to_string(exitStatus) + ")").c_str());
    for (const std::string& problem : problems) std::printf("     %s\n", problem.c_str());
    failures += !problems.empty();
  }
  std::printf("storage faults: %zu; the player told %d times, saving working through the other %d; nothing lost, "
              "nothing changed outside the data folder: %s (%d failures, %zu paths outside)\n",
              std::size(faults), told, kept, failures == 0 && outsideWrites.empty() ? "yes" : "NO", failures,
              outsideWrites.size());
  return failures == 0 ? 0 : 1;
}

}  // namespace storage
