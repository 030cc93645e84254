#include "tools/monkey/Player.h"

#include <cmath>
#include <cstdio>

namespace monkey {

namespace {

using Json = nlohmann::json;

std::string Num(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", v);
  return text;
}

// Names are asked about at most this many at a time, so that a scene of a thousand blocks does
// not turn one discovery into a thousand commands.
constexpr int kNamesPerDiscovery = 80;
// Objects appear as the game goes (menus opening, chests shown), so scenes are looked at again.
constexpr int kActionsBetweenDiscoveries = 60;

}  // namespace

Player::Player(std::uint64_t seed, int screenWidth, int screenHeight, int actions, SceneKnowledge& knowledge)
    : random_(seed), width_(screenWidth), height_(screenHeight), actionsLeft_(actions), knowledge_(knowledge) {}

std::optional<Command> Player::Next(const std::string* lastAnswer) {
  if (lastAnswer && pending_) {
    const Json answer = Json::parse(*lastAnswer, nullptr, false);
    if (answer.is_object()) Learn(pending_->line, answer);
  }
  pending_.reset();
  while (queue_.empty()) {
    if (actionsLeft_ <= 0) return std::nullopt;
    --actionsLeft_;
    if (scene_.empty() || scene_ != discoveredScene_ || ++actionsSinceDiscovery_ > kActionsBetweenDiscoveries)
      Discover();
    else
      Act();
  }
  pending_ = queue_.front();
  queue_.pop_front();
  return pending_;
}

void Player::Learn(const std::string& command, const Json& answer) {
  if (answer.contains("scene") && answer["scene"].is_string()) scene_ = answer["scene"].get<std::string>();
  if (answer.contains("error")) return;
  if (command == "tree" && answer.contains("objects")) {
    auto& seen = knowledge_.namesSeen[scene_];
    auto& names = knowledge_.names[scene_];
    std::map<std::string, int> counts;
    int asked = 0;
    for (const Json& name : answer["objects"]) {
      if (!name.is_string()) continue;
      const std::string n = name.get<std::string>();
      ++counts[n];
      if (seen.insert(n).second) {
        names.push_back(n);
        if (asked++ < kNamesPerDiscovery) Queue("get " + n, Expect::MayRefuse);
        else seen.erase(n);  // asked about at a later discovery
      }
    }
    // A bare name finds only the first object so named; a control whose name another object
    // shares is looked for under the parents of the controls already known.
    std::set<std::string> parents;
    for (const auto& [path, control] : knowledge_.controls[scene_])
      for (std::size_t slash = path.rfind('/'); slash != std::string::npos && slash > 0; slash = path.rfind('/', slash - 1))
        parents.insert(path.substr(0, slash));
    for (const auto& [n, count] : counts) {
      if (count < 2) continue;
      for (const std::string& parent : parents)
        if (asked < 2 * kNamesPerDiscovery && seen.insert(parent + "/" + n).second) {
          ++asked;
          Queue("get " + parent + "/" + n, Expect::MayRefuse);
        }
    }
    return;
  }
  if (command.rfind("get ", 0) == 0 && answer.contains("interactable") && answer.contains("path")) {
    SceneKnowledge::Control control{answer["path"].get<std::string>(), std::nullopt};
    if (answer.contains("rect") && answer["rect"].is_array() && answer["rect"].size() == 4) {
      std::array<double, 4> r{};
      for (std::size_t i = 0; i < 4; ++i) r[i] = answer["rect"][i].is_number() ? answer["rect"][i].get<double>() : 0;
      control.rect = r;
    }
    knowledge_.controls[scene_][control.path] = control;
  }
}

void Player::Discover() {
  if (scene_.empty()) {
    Queue("step");  // its answer names the scene
    return;
  }
  discoveredScene_ = scene_;
  actionsSinceDiscovery_ = 0;
  Queue("tree");
}

double Player::X() { return Roll(0, 19) == 0 ? Real(-60, width_ + 60) : Real(0, width_); }
double Player::Y() { return Roll(0, 19) == 0 ? Real(-60, height_ + 60) : Real(0, height_); }

void Player::Act() {
  const int pick = Roll(0, 99);
  if (pick < 24) {
    Stroke();
  } else if (pick < 36) {
    Tap(X(), Y());
  } else if (pick < 54) {
    Click();
  } else if (pick < 59) {
    BackKey();
  } else if (pick < 67) {
    Queue("wait " + std::to_string(Roll(0, 3000) / 1000.0).substr(0, 5));
  } else if (pick < 75) {
    Queue("step " + std::to_string(Roll(0, 3) == 0 ? Roll(0, 240) : Roll(1, 20)));
  } else if (pick < 87) {
    Check();
  } else if (pick < 90) {
    Queue("store dump");
  } else if (pick < 93) {
    Queue("log");
  } else if (pick < 97) {
    const auto& names = knowledge_.names[scene_];
    if (!names.empty()) Queue("get " + names[static_cast<std::size_t>(Roll(0, static_cast<int>(names.size()) - 1))], Expect::MayRefuse);
    else Queue("tree");
  } else {
    Malformed();
  }
}

void Player::Tap(double x, double y) {
  const std::string id = Roll(0, 9) == 0 ? " 1" : "";
  Queue("touch began " + Num(x) + " " + Num(y) + id);
  if (const int frames = Roll(0, 3); frames > 0) Queue("step " + std::to_string(frames));
  Queue("touch ended " + Num(x) + " " + Num(y) + id);
  Queue("step " + std::to_string(Roll(1, 3)));
}

void Player::Stroke() {
  // Every length: none at all, short of the swipe threshold, across a cell, across the screen.
  const int lengthClass = Roll(0, 3);
  const double diagonal = std::hypot(width_, height_);
  const double length = lengthClass == 0 ? 0 : lengthClass == 1 ? Real(0, 40) : lengthClass == 2 ? Real(40, 300)
                                                                                           : Real(300, diagonal);
  const double angle = Roll(0, 1) ? Roll(0, 7) * M_PI / 4 : Real(0, 2 * M_PI);
  const double x0 = X(), y0 = Y();
  const double x1 = x0 + length * std::cos(angle), y1 = y0 + length * std::sin(angle);
  const std::string id = Roll(0, 9) == 0 ? " " + std::to_string(Roll(1, 3)) : "";
  Queue("touch began " + Num(x0) + " " + Num(y0) + id);
  const int moves = Roll(0, 6);
  for (int m = 1; m <= moves; ++m) {
    if (const int frames = Roll(0, 3); frames > 0) Queue("step " + std::to_string(frames));
    const double t = static_cast<double>(m) / moves;
    Queue("touch moved " + Num(x0 + (x1 - x0) * t) + " " + Num(y0 + (y1 - y0) * t) + id);
  }
  if (Roll(0, 3) == 0) {
    Queue("step " + std::to_string(Roll(1, 40)));  // the finger held still
    Queue("touch stationary " + Num(x1) + " " + Num(y1) + id);
  }
  if (Roll(0, 3) == 0) {
    // Still holding the stroke, the player presses a control or just waits: a held stroke keeps
    // its direction word set, and whatever happens meanwhile meets it.
    if (Roll(0, 1)) Click(); else Queue("wait " + std::to_string(Roll(1, 2000) / 1000.0).substr(0, 5));
  }
  Queue("step " + std::to_string(Roll(0, 3)));
  Queue(std::string("touch ") + (Roll(0, 9) == 0 ? "canceled " : "ended ") + Num(x1) + " " + Num(y1) + id);
  Queue("step " + std::to_string(Roll(1, 4)));
}

void Player::Click() {
  const auto& controls = knowledge_.controls[scene_];
  if (controls.empty()) {
    Tap(X(), Y());
    return;
  }
  auto it = controls.begin();
  std::advance(it, Roll(0, static_cast<int>(controls.size()) - 1));
  const SceneKnowledge::Control& control = it->second;
  if (control.rect && Roll(0, 2) == 0) {
    // A finger on the control, as a player presses it.
    const auto& r = *control.rect;
    Tap(r[0] + Real(0, r[2]), r[1] + Real(0, r[3]));
    return;
  }
  Queue("click " + control.path, Expect::MayRefuse);
  Queue("step " + std::to_string(Roll(1, 30)));
}

void Player::BackKey() {
  Queue("key back down");
  Queue("step " + std::to_string(Roll(0, 10)));
  Queue("key back up");
  Queue("step " + std::to_string(Roll(1, 10)));
}

void Player::Check() {
  Queue("state");
  Queue("step");
  Queue("state");
}

void Player::Malformed() {
  static const char* const kBad[] = {"step -1", "step 1.5", "step x", "step 1 2", "wait", "wait -1",
                                     "wait nan", "wait 1e400", "touch", "touch sideways 1 2",
                                     "touch began 1", "touch began x 2", "touch began 1 2 3 4",
                                     "key", "key front down", "key back sideways", "click",
                                     "get", "store", "store get", "store set k float 1",
                                     "store set k int 1.5", "store set k int 99999999999",
                                     "store frobnicate", "state now", "log all", "quit now",
                                     "frobnicate", "\x01\x02", "step \xff",
                                     // past the protocol's bounds: refused at once
                                     "step 10000001", "step 99999999999999999999", "wait 86401",
                                     "wait 1e12"};
  if (Roll(0, 9) == 0) {
    // A line past the length limit, of a size that changes.
    Queue("store set long string " + std::string(static_cast<std::size_t>(Roll(65537, 300000)), 'L'),
          Expect::MustRefuse);
    return;
  }
  Queue(kBad[Roll(0, static_cast<int>(std::size(kBad)) - 1)], Expect::MustRefuse);
}

}  // namespace monkey
