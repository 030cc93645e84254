#include "tools/solver/Framing.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <sstream>

#include "Scripts/ColDetector.h"
#include "platform/objects/Engine.h"
#include "platform/objects/Transform.h"
#include "platform/render/VirtualCamera.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "scenes/GameScenes.h"

using namespace platform;

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr float kNear = 0.3f;

bool ParsePhase(const std::string& word, TouchPhase& phase) {
  static const std::pair<const char*, TouchPhase> kPhases[] = {{"began", TouchPhase::Began},
                                                               {"moved", TouchPhase::Moved},
                                                               {"stationary", TouchPhase::Stationary},
                                                               {"ended", TouchPhase::Ended},
                                                               {"canceled", TouchPhase::Canceled}};
  for (const auto& [name, p] : kPhases)
    if (word == name) {
      phase = p;
      return true;
    }
  return false;
}

FramedRest Snapshot(Engine& engine, int levelIndex, const std::string& afterAction) {
  FramedRest rest;
  rest.levelIndex = levelIndex;
  rest.afterAction = afterAction;
  ColDetector* level = ColDetector::colDetector.get();
  if (level && level->Player) rest.cube = level->Player->transform().position();
  if (level && level->activeLevel)
    for (std::size_t i = 0; i < level->activeLevel->childCount(); ++i)
      rest.blocks.push_back(level->activeLevel->child(i)->transform().position());
  for (int c = 0; c < 4; ++c)
    if (GameObject* o = engine.Find(kViewCameraNames[c]))
      if (auto* cam = o->GetComponent<VirtualCamera>()) {
        rest.cameras[c] = cam->State();
        rest.orthographic[c] = cam->orthographic;
      }
  return rest;
}

PixelRect RectOf(Engine& engine, const char* name) {
  GameObject* o = engine.Find(name);
  auto* rect = o ? o->GetComponent<RectTransform>() : nullptr;
  return rect ? rect->screenRect() : PixelRect{};
}

}  // namespace

bool ReplayRests(int levelIndex, const std::vector<std::string>& script, ReplayedLevel& out,
                 std::string& error, glm::ivec2 screen) {
  ResetGameStatics();
  bool ok = true;
  {
    EngineConfig config;
    config.screenWidth = screen.x;
    config.screenHeight = screen.y;
    config.safeArea = {0, 0, float(screen.x), float(screen.y)};
    Engine engine(config);
    const glm::vec2 strokeScale = glm::vec2(screen) / glm::vec2(1080, 2340);
    GameOptions options;
    options.level = levelIndex;
    if (!RegisterGameScenes(engine, options, error) || !engine.OpenScene("SampleScene")) {
      ResetGameStatics();
      if (error.empty()) error = "the game scene did not open";
      return false;
    }
    out.screen = {engine.input().screenWidth, engine.input().screenHeight};
    std::vector<Touch> queued;
    auto step = [&] {
      for (const Touch& t : queued) engine.input().touches.push_back(t);
      queued.clear();
      engine.Frame(kDt);
    };
    std::string lastAction;
    for (const std::string& line : script) {
      std::istringstream words(line);
      std::string command;
      words >> command;
      if (command.empty() || command == "state" || command == "quit") continue;
      if (command[0] == '#') {
        lastAction = line;
        continue;
      }
      if (command == "touch") {
        std::string phaseWord;
        float x = 0, y = 0;
        TouchPhase phase;
        if (!(words >> phaseWord >> x >> y) || !ParsePhase(phaseWord, phase)) {
          error = "bad touch: " + line;
          ok = false;
          break;
        }
        queued.push_back({0, glm::vec2(x, y) * strokeScale, phase});
      } else if (command == "step") {
        int n = 1;
        words >> n;
        for (int i = 0; i < n; ++i) step();
      } else if (command == "wait") {
        double seconds = 0;
        words >> seconds;
        const double end = engine.time().time + seconds;
        while (engine.time().time + 1e-9 < end) step();
        out.rests.push_back(Snapshot(engine, levelIndex, lastAction));
      } else if (command == "click") {
        std::string name;
        words >> name;
        const ClickRequest request = engine.System<UiSystem>().QueueClick(engine.Find(name));
        if (!request.ok) {
          error = "click " + name + ": " + request.error + " (" + lastAction + ")";
          ok = false;
          break;
        }
      } else {
        error = "unknown command: " + line;
        ok = false;
        break;
      }
    }
    const PixelRect controls = RectOf(engine, "controls");
    const PixelRect top = RectOf(engine, "levelDisplay");
    const PixelRect safe = engine.input().safeArea;
    out.freeArea.min = {safe.x, controls.y + controls.height};
    out.freeArea.max = {safe.x + safe.width, std::min(top.y, safe.y + safe.height)};
  }
  ResetGameStatics();
  return ok;
}

namespace {

std::vector<glm::vec3> Corners(glm::vec3 centre) {
  std::vector<glm::vec3> corners;
  for (int c = 0; c < 8; ++c)
    corners.push_back(centre + glm::vec3(c & 1 ? 0.5f : -0.5f, c & 2 ? 0.5f : -0.5f, c & 4 ? 0.5f : -0.5f));
  return corners;
}

}  // namespace

ScreenBox ProjectCubes(const CameraPose& pose, bool orthographic, const std::vector<glm::vec3>& centres,
                       glm::vec2 screen) {
  const float aspect = screen.x / screen.y;
  const glm::mat4 world = glm::translate(glm::mat4(1), pose.position) * glm::mat4_cast(pose.rotation);
  const glm::mat4 view = glm::scale(glm::mat4(1), glm::vec3(1, 1, -1)) * glm::inverse(world);
  const float h = pose.orthographicSize;
  const glm::mat4 projection = orthographic
                                   ? glm::ortho(-h * aspect, h * aspect, -h, h, kNear, 1000.0f)
                                   : glm::perspective(glm::radians(pose.fieldOfView), aspect, kNear, 1000.0f);
  ScreenBox box{glm::vec2(std::numeric_limits<float>::max()),
                glm::vec2(std::numeric_limits<float>::lowest())};
  for (glm::vec3 centre : centres)
    for (glm::vec3 corner : Corners(centre)) {
      const glm::vec4 clip = projection * view * glm::vec4(corner, 1);
      if (clip.w <= 1e-4f)
        return {glm::vec2(std::numeric_limits<float>::lowest()),
                glm::vec2(std::numeric_limits<float>::max())};
      const glm::vec2 ndc = glm::vec2(clip) / clip.w;
      const glm::vec2 pixel = (ndc * 0.5f + 0.5f) * screen;
      box.min = glm::min(box.min, pixel);
      box.max = glm::max(box.max, pixel);
    }
  return box;
}

FollowLens FitCamera(const std::vector<FramedRest>& rests, glm::quat rotation, bool orthographic,
                     float fieldOfView, ScreenBox area, float margin, glm::vec2 screen) {
  // Every corner of every block and of the cube, relative to the cube, in the camera's own axes.
  const glm::quat toCamera = glm::inverse(rotation);
  std::vector<glm::vec3> points;
  for (const FramedRest& rest : rests) {
    std::vector<glm::vec3> centres = rest.blocks;
    centres.push_back(rest.cube);
    for (glm::vec3 centre : centres)
      for (glm::vec3 corner : Corners(centre)) points.push_back(toCamera * (corner - rest.cube));
  }
  FollowLens fit;
  if (points.empty()) return fit;
  // The free area in normalised device units.
  const glm::vec2 lo = (area.min + margin) / screen * 2.0f - 1.0f;
  const glm::vec2 hi = (area.max - margin) / screen * 2.0f - 1.0f;
  const float aspect = screen.x / screen.y;

  if (orthographic) {
    glm::vec2 pMin(std::numeric_limits<float>::max()), pMax(std::numeric_limits<float>::lowest());
    float nearest = std::numeric_limits<float>::max();
    for (glm::vec3 p : points) {
      pMin = glm::min(pMin, glm::vec2(p));
      pMax = glm::max(pMax, glm::vec2(p));
      nearest = std::min(nearest, p.z);
    }
    const float h = std::max((pMax.x - pMin.x) / ((hi.x - lo.x) * aspect), (pMax.y - pMin.y) / (hi.y - lo.y));
    // Centre the picture in what is left over either way.
    const glm::vec2 scale(h * aspect, h);
    const glm::vec2 c = ((pMax - hi * scale) + (pMin - lo * scale)) * 0.5f;
    const float distance = std::max(30.0f, -nearest + 5.0f);
    fit.offset = rotation * glm::vec3(c, -distance);
    fit.lens = h;
    return fit;
  }

  const float t = std::tan(glm::radians(fieldOfView) / 2);
  // For a distance D behind the cube, the camera's sideways offsets that fit form an interval on
  // each axis; the smallest D for which both intervals are open is the largest picture.
  auto intervals = [&](float D, glm::vec2& cLo, glm::vec2& cHi) {
    cLo = glm::vec2(std::numeric_limits<float>::lowest());
    cHi = glm::vec2(std::numeric_limits<float>::max());
    for (glm::vec3 p : points) {
      const float depth = p.z + D;
      if (depth <= kNear) return false;
      const glm::vec2 k(depth * t * aspect, depth * t);
      cLo = glm::max(cLo, glm::vec2(p) - hi * k);
      cHi = glm::min(cHi, glm::vec2(p) - lo * k);
    }
    return cLo.x <= cHi.x && cLo.y <= cHi.y;
  };
  float near = 0, far = 500;
  glm::vec2 cLo, cHi;
  for (int i = 0; i < 60; ++i) {
    const float mid = (near + far) / 2;
    (intervals(mid, cLo, cHi) ? far : near) = mid;
  }
  intervals(far, cLo, cHi);
  fit.offset = rotation * glm::vec3((cLo + cHi) * 0.5f, -far);
  fit.lens = fieldOfView;
  return fit;
}
