// A stand-in for `dimroll --headless` that speaks just enough of the automation protocol for the
// monkey to play it, with one planted fault chosen by --fault, so that the tests can see the
// monkey find a fault and cut its command list down to the two commands that show it.
//
//   --fault none      plays well
//   --fault two-lines once the back key has been held, a click on Play answers with two lines
//   --fault crash     once the back key has been held, a click on Play aborts
//   --fault log-error once the back key has been held, a click on Play writes an error line to
//                     the development log
//   --fault hang      once the back key has been held, a click on Play never answers
//   --fault unlisted  plays well, but does not list its scenes when refusing an unknown one
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

bool IsNumber(const std::string& w, bool whole) {
  if (w.empty()) return false;
  char* end = nullptr;
  const double v = std::strtod(w.c_str(), &end);
  if (*end != '\0' || v != v || v > 1e7 || v < -1e7) return false;
  return !whole || w.find_first_not_of("0123456789") == std::string::npos;
}

}  // namespace

int main(int argc, char** argv) {
  std::string fault = "none", scene = "Menu";
  for (int i = 1; i + 1 < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--fault") fault = argv[++i];
    if (a == "--levels") {
      // The monkey's level sets that the game must refuse, refused as the game does.
      const std::string dir = argv[++i];
      if (dir.find("levels-malformed") != std::string::npos) {
        std::cerr << "fake: " << dir << "/05.level:2: y coordinate 'zero' is not a whole number\n";
        return 1;
      }
      if (dir.find("levels-unreadable") != std::string::npos) {
        std::cerr << "fake: " << dir << "/03.level: can't be read\n";
        return 1;
      }
    }
    if (a == "--scene") {
      scene = argv[++i];
      if (scene != "Menu" && scene != "Board") {
        std::cerr << "fake: --scene: no scene named '" << scene << "'"
                  << (fault == "unlisted" ? "" : " (scenes: Menu, Board)") << "\n";
        return 2;
      }
    }
  }
  long long frame = 0;
  bool backHeld = false;
  const auto error = [] { std::cout << "{\"error\":\"refused\"}\n"; };
  for (std::string line; std::getline(std::cin, line);) {
    const auto w = Words(line);
    if (w.empty()) continue;
    const std::string& c = w[0];
    if (c == "step" && w.size() <= 2 && (w.size() == 1 || IsNumber(w[1], true))) {
      frame += w.size() == 1 ? 1 : std::stoll(w[1]);
      std::cout << "{\"frame\":" << frame << ",\"time\":0,\"scene\":\"" << scene << "\"}\n";
    } else if (c == "wait" && w.size() == 2 && IsNumber(w[1], false) && std::stod(w[1]) >= 0 &&
               std::stod(w[1]) <= 86400) {
      frame += static_cast<long long>(std::stod(w[1]) * 60);
      std::cout << "{\"frame\":" << frame << ",\"time\":0,\"scene\":\"" << scene << "\"}\n";
    } else if (c == "touch" && (w.size() == 4 || w.size() == 5) && IsNumber(w[2], false) && IsNumber(w[3], false) &&
               (w[1] == "began" || w[1] == "moved" || w[1] == "stationary" || w[1] == "ended" || w[1] == "canceled") &&
               (w.size() == 4 || IsNumber(w[4], true))) {
      std::cout << "{\"ok\":true}\n";
    } else if (c == "key" && w.size() == 3 && w[1] == "back" && (w[2] == "down" || w[2] == "up")) {
      if (w[2] == "down") backHeld = true;
      std::cout << "{\"ok\":true}\n";
    } else if (c == "click" && w.size() == 2) {
      if (w[1] != "/Canvas/Play") {
        error();
        continue;
      }
      if (backHeld && fault == "crash") std::abort();
      if (backHeld && fault == "hang")
        for (;;) pause();
      if (backHeld && fault == "log-error") std::cerr << "Saved settings x are damaged (planted)\n";
      std::cout << "{\"ok\":true}\n";
      if (backHeld && fault == "two-lines") std::cout << "{\"ok\":true}\n";
    } else if (c == "get" && w.size() == 2) {
      if (w[1] == "Play" || w[1] == "/Canvas/Play")
        std::cout << "{\"path\":\"/Canvas/Play\",\"name\":\"Play\",\"position\":[0,0,0],\"interactable\":true}\n";
      else if (w[1] == "Canvas")
        std::cout << "{\"path\":\"/Canvas\",\"name\":\"Canvas\",\"position\":[0,0,0]}\n";
      else
        error();
    } else if (c == "tree" && w.size() <= 2) {
      std::cout << "{\"objects\":[\"Canvas\",\"Play\"]}\n";
    } else if (c == "state" && w.size() == 1) {
      std::cout << "{\"scene\":\"" << scene << "\"}\n";
    } else if (c == "store" && w.size() == 2 && w[1] == "dump") {
      std::cout << "{\"values\":{}}\n";
    } else if (c == "store" && w.size() >= 4 && w[1] == "set" && line.size() <= 65536 &&
               ((w[3] == "int" && w.size() == 5 && IsNumber(w[4], true)) || w[3] == "string")) {
      std::cout << "{\"ok\":true}\n";
    } else if (c == "log" && w.size() == 1) {
      std::cout << "{\"lines\":[]}\n";
    } else if (c == "quit" && w.size() == 1) {
      std::cout << "{\"ok\":true}\n";
      return 0;
    } else {
      error();
    }
    std::cout.flush();
  }
  return 0;
}
