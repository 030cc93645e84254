#include "tools/solver/ReplayScript.h"

#include <string_view>

#include "Scripts/SwipeDetection.h"

namespace {

// Waits, in seconds of game time, long enough for what each action sets going: the longest
// stroke (a climb of 180 degrees) takes 0.6 s, a camera blend about a second, a lift 0.7 s.
constexpr std::string_view kAfterStroke = "0.7";
constexpr std::string_view kAfterBlend = "1.2";
constexpr std::string_view kAfterForklift = "0.9";
constexpr std::string_view kAfterRotator = "0.3";  // the rotator fires on the next frame
constexpr std::string_view kOpening = "3";         // cover fade, then the blend to the 3D camera
constexpr std::string_view kClosing = "1.5";       // the finish waits one second, then builds the next level

std::string Touch(std::string_view phase, int x, int y) {
  return "touch " + std::string(phase) + " " + std::to_string(x) + " " + std::to_string(y);
}

}  // namespace

StrokeDirection StrokeFor(Action action, int activeAxis) {
  const glm::ivec2 stroke = SwipeDetection::StrokeFor(ActionWord(action), activeAxis == 0);
  return {stroke.x, stroke.y};
}

std::vector<std::string> ReplayScript(const std::vector<Action>& solution, int levelIndex) {
  std::vector<std::string> lines;
  lines.push_back("# level " + std::to_string(levelIndex) + ": " + std::to_string(solution.size()) +
                  " actions; run with: dimroll --headless --scene SampleScene --level " +
                  std::to_string(levelIndex));
  lines.push_back("wait " + std::string(kOpening));
  int activeAxis = 0;
  for (std::size_t i = 0; i < solution.size(); ++i) {
    const Action action = solution[i];
    lines.push_back("# " + std::to_string(i + 1) + " " + std::string(ActionWord(action)));
    switch (action) {
      case Action::Right:
      case Action::Left:
      case Action::Forward:
      case Action::Back: {
        const StrokeDirection s = StrokeFor(action, activeAxis);
        const int toX = kStrokeX + s.dx * kStrokeLength;
        const int toY = kStrokeY + s.dy * kStrokeLength;
        // One frame between the phases, so that each is read on its own; the finger is lifted a
        // couple of frames into the roll, before it ends, so that the held word rolls only once.
        lines.push_back(Touch("began", kStrokeX, kStrokeY));
        lines.push_back("step");
        lines.push_back(Touch("moved", toX, toY));
        lines.push_back("step 2");
        lines.push_back(Touch("ended", toX, toY));
        lines.push_back("wait " + std::string(kAfterStroke));
        break;
      }
      case Action::View:
        lines.push_back("click button2");
        lines.push_back("wait " + std::string(kAfterBlend));
        break;
      case Action::Axis:
        activeAxis = 1 - activeAxis;
        lines.push_back("click button1");
        lines.push_back("wait " + std::string(kAfterBlend));
        break;
      case Action::Rotator:
        lines.push_back("click button3");
        lines.push_back("wait " + std::string(kAfterRotator));
        break;
      case Action::Forklift:
        lines.push_back("click button4");
        lines.push_back("wait " + std::string(kAfterForklift));
        break;
    }
  }
  lines.push_back("# finished: the next level is built a second later");
  lines.push_back("wait " + std::string(kClosing));
  lines.push_back("state");
  return lines;
}
