// dimroll-storage-campaign: the saved progress against kills, a second copy and the disk's faults.
//
//   dimroll-storage-campaign kills [--count 1000] [--seed N]   kills during play, scene changes and saving
//   dimroll-storage-campaign race [--minutes 10] [--seed N]    two copies racing on one data folder
//   dimroll-storage-campaign faults                            every storage fault, under strace
//
// Common options: --game PATH (default: the build's dimroll), --work DIR (default: a folder under
// the system's temporary folder), --verbose.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tools/storage/Campaigns.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: dimroll-storage-campaign kills|race|faults [--count N] [--minutes M] [--seed N] "
                         "[--game PATH] [--work DIR] [--verbose]\n");
    return 2;
  }
  std::setvbuf(stdout, nullptr, _IOLBF, 0);  // each figure and failure as it comes
  const std::string what = argv[1];
  storage::CampaignOptions options;
  options.game = DIMROLL_EXE;
  options.work = std::filesystem::temp_directory_path() / ("dimroll-storage-" + what + "-" + std::to_string(::getpid()));
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    if (arg == "--verbose") {
      options.verbose = true;
      continue;
    }
    if (!value) {
      std::fprintf(stderr, "%s needs a value\n", arg.c_str());
      return 2;
    }
    ++i;
    if (arg == "--count") options.count = std::atoi(value);
    else if (arg == "--minutes") options.minutes = std::atof(value);
    else if (arg == "--seed") options.seed = static_cast<unsigned>(std::strtoul(value, nullptr, 10));
    else if (arg == "--game") options.game = value;
    else if (arg == "--work") options.work = value;
    else {
      std::fprintf(stderr, "unknown option %s\n", arg.c_str());
      return 2;
    }
  }
  int status = 2;
  if (what == "kills") status = storage::KillCampaign(options);
  else if (what == "race") status = storage::RaceCampaign(options);
  else if (what == "faults") status = storage::FaultCampaign(options);
  else std::fprintf(stderr, "unknown campaign %s (kills, race or faults)\n", what.c_str());
  if (status == 0) std::filesystem::remove_all(options.work);
  return status;
}
