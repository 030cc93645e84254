// Two copies of the game racing on one data folder, round after round for the minutes asked: both
// start together (in either order), set values of their own and save as fast as the protocol lets
// them, while the save is read again and again from outside; then each ends by quitting, a stop
// signal or a kill. In every round exactly one copy owns the folder; every update it answered (or,
// killed, confirmed as saved) is in the save afterwards; the other copy says progress is not
// kept, writes nothing and ends with a status that says so; and no read of the save ever finds it
// damaged.
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include "tools/storage/Campaigns.h"
#include "tools/storage/GameRun.h"

namespace storage {
namespace {

namespace fs = std::filesystem;

struct Copy {
  std::string key;  // "race.x" or "race.y"
  GameRun run;
  bool owner = false;
  int base = 0, sent = 0, answered = 0, confirmed = 0;
  int ending = 0;  // 0 quit, else the signal
};

}  // namespace

int RaceCampaign(const CampaignOptions& options) {
  std::mt19937 random(options.seed);
  const fs::path data = options.work / "data";
  fs::remove_all(options.work);
  fs::create_directories(options.work);
  const auto start = std::chrono::steady_clock::now();
  const auto deadline = start + std::chrono::duration<double, std::ratio<60>>(options.minutes);

  long long rounds = 0, reads = 0, damagedReads = 0, ownedUpdates = 0, refusedUpdates = 0, failures = 0;
  const auto fail = [&](const std::string& what) {
    ++failures;
    std::printf("FAIL round %lld: %s\n", rounds, what.c_str());
  };
  const auto readOutside = [&] {
    ++reads;
    const SavedState state = ReadSave(data);
    if (!state.whole) {
      ++damagedReads;
      fail("a read found the save damaged: " + state.problem);
    }
    return state;
  };

  while (std::chrono::steady_clock::now() < deadline) {
    ++rounds;
    const SavedState before = readOutside();
    Copy copies[2];
    copies[0].key = "race.x";
    copies[1].key = "race.y";
    const int first = int(random() % 2);
    for (int n = 0; n < 2; ++n) {
      Copy& copy = copies[(first + n) % 2];
      copy.base = copy.sent = copy.answered = copy.confirmed = before.Int(copy.key).value_or(0);
      if (!copy.run.Start(options.game, data, {}, options.work / ("stderr-" + copy.key + ".txt"))) return 2;
      if (n == 0) ::usleep(static_cast<useconds_t>(random() % 20000));
    }
    int owners = 0;
    for (Copy& copy : copies) {
      const nlohmann::json status = copy.run.Ask("store status");
      copy.owner = status.value("kept", false);
      owners += copy.owner;
      if (!copy.owner && status.value("notice", "").find("already running") == std::string::npos)
        fail("the copy that does not own the folder does not say so: " + status.dump());
    }
    if (owners != 1) fail(std::to_string(owners) + " copies own the data folder");

    const auto roundEnd = std::chrono::steady_clock::now() + std::chrono::milliseconds(200 + random() % 1800);
    while (std::chrono::steady_clock::now() < roundEnd) {
      Copy& copy = copies[random() % 2];
      const unsigned what = random() % 8;
      if (what < 5) {
        copy.sent += 1;
        if (copy.run.Ask("store set " + copy.key + " int " + std::to_string(copy.sent)).value("ok", false)) {
          copy.answered = copy.sent;
          ++(copy.owner ? ownedUpdates : refusedUpdates);
        }
      } else if (what < 7) {
        copy.run.Ask("step " + std::to_string(1 + random() % 4));
      } else {
        if (copy.owner && copy.run.WaitSaved()) copy.confirmed = copy.answered;
      }
      readOutside();
    }

    // Each ends by quitting, a stop signal or a kill, in either order.
    static const int kEndings[] = {0, SIGTERM, SIGINT, SIGHUP, SIGKILL};
    const int firstToEnd = int(random() % 2);
    for (int n = 0; n < 2; ++n) {
      Copy& ending = copies[(firstToEnd + n) % 2];
      ending.ending = kEndings[random() % 5];
      if (ending.ending == 0)
        ending.run.process.Send("quit");
      else
        ending.run.process.Signal(ending.ending);
      const int status = ending.run.Finish();
      // A copy that kept nothing of its changes says so in its status; a stop ends by its signal.
      const bool changed = ending.answered != ending.base;
      const int expected = ending.ending != 0 ? 128 + ending.ending : ending.owner || !changed ? 0 : 1;
      if (status != expected)
        fail(ending.key + (ending.owner ? " (owner)" : "") + " ended with " + std::to_string(status) + ", not " +
             std::to_string(expected));
      readOutside();
    }

    const SavedState after = readOutside();
    for (const Copy& copy : copies) {
      const int saved = after.Int(copy.key).value_or(0);
      if (!copy.owner) {
        if (saved != copy.base) fail(copy.key + ", which did not own the folder, changed the save to " + std::to_string(saved));
        continue;
      }
      const int kept = copy.ending == SIGKILL ? copy.confirmed : copy.answered;
      if (saved < kept || saved > copy.sent)
        fail(copy.key + " lost updates: answered " + std::to_string(copy.answered) + ", confirmed " +
             std::to_string(copy.confirmed) + ", the save holds " + std::to_string(saved));
    }
    if (AsideCopies(data) > 0) fail("a save was put aside as damaged");
    if (options.verbose) std::printf("round %lld: %s\n", rounds, after.values.dump().c_str());
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("two copies racing on one data folder: %lld rounds in %.0f s; seed %u\n", rounds, seconds, options.seed);
  std::printf("updates answered by the owner: %lld, all in the save (or, killed, all confirmed); updates made in the copy "
              "that was told progress is not kept: %lld, none written\n",
              ownedUpdates, refusedUpdates);
  std::printf("reads of the save from outside during the race: %lld, damaged: %lld; failures: %lld\n", reads,
              damagedReads, failures);
  return failures == 0 ? 0 : 1;
}

}  // namespace storage
