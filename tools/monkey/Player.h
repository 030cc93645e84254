#pragma once
// The monkey's player: random play through the automation protocol, seeded, on whatever scenes
// and controls the game has. It learns the controls of each scene as it meets the scene (`tree`
// for the names, `get` for which of them are buttons and where they are), so that a control
// added to the game is clicked without the monkey being told of it.
#include <cstdint>
#include <deque>
#include <map>
#include <array>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/monkey/Session.h"

namespace monkey {

// What the monkey has learnt about the game's scenes; kept across sessions.
struct SceneKnowledge {
  struct Control {
    std::string path;
    std::optional<std::array<double, 4>> rect;  // laid-out rectangle (x, y, w, h), where `get` gives one
  };
  std::map<std::string, std::set<std::string>> namesSeen;         // scene -> names already asked about
  std::map<std::string, std::map<std::string, Control>> controls;  // scene -> path -> control
  std::map<std::string, std::vector<std::string>> names;           // scene -> every name `tree` gave
};

class Player {
 public:
  Player(std::uint64_t seed, int screenWidth, int screenHeight, int actions, SceneKnowledge& knowledge);

  // The next command, given the answer to the previous one (null for the first).
  std::optional<Command> Next(const std::string* lastAnswer);

 private:
  void Learn(const std::string& command, const nlohmann::json& answer);
  void Act();  // queues the commands of one random action
  void Discover();

  void Tap(double x, double y);
  void Stroke();
  void Click();
  void BackKey();
  void Check();
  void Malformed();
  double X();  // somewhere on the screen, or a little past its edges
  double Y();
  int Roll(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }
  double Real(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random_); }
  void Queue(std::string line, Expect expect = Expect::Normal) { queue_.push_back({std::move(line), expect}); }

  std::mt19937_64 random_;
  int width_, height_;
  int actionsLeft_;
  SceneKnowledge& knowledge_;
  std::deque<Command> queue_;
  std::optional<Command> pending_;  // the command whose answer comes next
  std::string scene_;
  std::string discoveredScene_;
  int actionsSinceDiscovery_ = 0;
};

}  // namespace monkey
