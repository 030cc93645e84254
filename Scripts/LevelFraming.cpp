#include "Scripts/LevelFraming.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/objects/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/VirtualCamera.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

using platform::CameraPose;

namespace {

constexpr float kNear = 0.3f;         // the cameras' near plane
constexpr float kFlatDistance = 30;   // how far back a flat camera stands at least
constexpr float kFlatClearance = 12;  // and beyond the nearest point: the cube stretched deep
constexpr int kSearchSteps = 40;      // halvings of a search interval: far below a pixel
constexpr float kFarthest = 5000;     // no level is framed from further away

// The part of the screen in normalised device units, from -1 to 1 on each axis.
struct NdcBox {
  glm::vec2 lo, hi;
  glm::vec2 centre() const { return (lo + hi) * 0.5f; }
  glm::vec2 size() const { return hi - lo; }
};

NdcBox ToNdc(ScreenBox area, glm::vec2 screen) {
  return {area.min / screen * 2.0f - 1.0f, area.max / screen * 2.0f - 1.0f};
}

// The points in the camera's own axes, from the anchor.
std::vector<glm::vec3> InCameraAxes(const std::vector<glm::vec3>& points, glm::vec3 anchor,
                                    glm::quat rotation) {
  const glm::quat toCamera = glm::inverse(rotation);
  std::vector<glm::vec3> q;
  q.reserve(points.size());
  for (glm::vec3 p : points) q.push_back(toCamera * (p - anchor));
  return q;
}

// A perspective camera `distance` back from the anchor and `shift` aside along one of its axes
// (0: x, 1: y): the picture's extent on that axis, in normalised units. `scale` is the lens's
// tangent, times the aspect for x.
struct Extent {
  float lo, hi;
};
Extent PerspectiveExtent(const std::vector<glm::vec3>& q, int axis, float distance, float shift,
                         float scale) {
  Extent e{std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest()};
  for (const glm::vec3& p : q) {
    const float v = (p[axis] - shift) / ((p.z + distance) * scale);
    e.lo = std::min(e.lo, v);
    e.hi = std::max(e.hi, v);
  }
  return e;
}

// Where a rising function `f` reaches `target` between `lo` and `hi` (f(lo) below it, f(hi)
// above): by secant steps, which land at once on a stretch where `f` is straight (the picture's
// edges move in straight lines between the points that make them) and nearly so where it is
// nearly straight; a step that would leave the bracket halves it instead.
template <class F>
float Solve(F f, float target, float lo, float hi, float x0, float tolerance) {
  float fLo = f(lo) - target, fHi = f(hi) - target;
  float x = std::clamp(x0, lo, hi), fx = f(x) - target;
  float previous = x == hi ? lo : hi, fPrevious = x == hi ? fLo : fHi;
  for (int i = 0; i < kSearchSteps && std::fabs(fx) > tolerance; ++i) {
    (fx < 0 ? lo : hi) = x;
    (fx < 0 ? fLo : fHi) = fx;
    float next = fx != fPrevious ? x - fx * (x - previous) / (fx - fPrevious) : (lo + hi) / 2;
    if (!(next > lo && next < hi)) next = (lo + hi) / 2;
    previous = x;
    fPrevious = fx;
    x = next;
    fx = f(x) - target;
  }
  return x;
}

// The shift along one axis that centres the picture on `target`: the picture's middle moves the
// other way as the camera moves.
float CentringShift(const std::vector<glm::vec3>& q, int axis, float distance, float scale, float target) {
  float mean = 0, weight = 0;
  for (const glm::vec3& p : q) {
    mean += p[axis];
    weight += 1 / ((p.z + distance) * scale);
  }
  mean /= float(q.size());
  weight /= float(q.size());
  auto middle = [&](float shift) {
    const Extent e = PerspectiveExtent(q, axis, distance, -shift, scale);
    return (e.lo + e.hi) / 2;
  };
  // Solved for the shift's negative, along which the middle rises.
  return -Solve(middle, target, -kFarthest, kFarthest, -(mean - target / weight), 1e-6f);
}

float NearestDepth(const std::vector<glm::vec3>& q) {
  float nearest = std::numeric_limits<float>::max();
  for (const glm::vec3& p : q) nearest = std::min(nearest, p.z);
  return nearest;
}

}  // namespace

CellBounds BoundsOfCells(const std::vector<glm::vec3>& cells) {
  CellBounds b;
  if (cells.empty()) return b;
  b.min = glm::vec3(std::numeric_limits<float>::max());
  b.max = glm::vec3(std::numeric_limits<float>::lowest());
  for (glm::vec3 c : cells) {
    b.min = glm::min(b.min, c - 0.5f);
    b.max = glm::max(b.max, c + 0.5f);
  }
  return b;
}

std::vector<glm::vec3> CornersOfCells(const std::vector<glm::vec3>& cells) {
  std::vector<glm::vec3> corners;
  corners.reserve(cells.size() * 8);
  for (glm::vec3 c : cells)
    for (int k = 0; k < 8; ++k)
      corners.push_back(c + glm::vec3(k & 1 ? 0.5f : -0.5f, k & 2 ? 0.5f : -0.5f, k & 4 ? 0.5f : -0.5f));
  // Neighbouring cells share corners; each counts once.
  auto less = [](glm::vec3 a, glm::vec3 b) {
    return a.x != b.x ? a.x < b.x : a.y != b.y ? a.y < b.y : a.z < b.z;
  };
  std::sort(corners.begin(), corners.end(), less);
  corners.erase(std::unique(corners.begin(), corners.end()), corners.end());
  return corners;
}

ViewFrame FrameView(const std::vector<glm::vec3>& points, glm::vec3 anchor, const ViewLens& lens,
                    ScreenBox area, glm::vec2 screen, float fill) {
  ViewFrame frame;
  frame.fieldOfView = lens.fieldOfView;
  if (points.empty() || !(fill > 0) || !(screen.x > 0) || !(screen.y > 0)) return frame;
  const std::vector<glm::vec3> q = InCameraAxes(points, anchor, lens.rotation);
  const NdcBox target = ToNdc(area, screen);
  const float aspect = screen.x / screen.y;

  if (lens.orthographic) {
    glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (const glm::vec3& p : q) {
      lo = glm::min(lo, glm::vec2(p));
      hi = glm::max(hi, glm::vec2(p));
    }
    // Half the picture's height, such that the binding extent fills its share of the area.
    const glm::vec2 extent = hi - lo;
    const float h =
        std::max({extent.x / (target.size().x * aspect), extent.y / target.size().y, 1e-3f}) / fill;
    const glm::vec2 halfSize(h * aspect, h);
    const glm::vec2 shift = (lo + hi) * 0.5f - target.centre() * halfSize;
    const float distance = std::max(kFlatDistance, -NearestDepth(q) + kFlatClearance);
    frame.offset = lens.rotation * glm::vec3(shift, -distance);
    frame.orthographicSize = h;
    return frame;
  }

  // The nearer the camera, the larger the picture: halve the interval of distances (beyond the
  // nearest point) to the one at which the centred picture fills its share.
  const float t = std::tan(glm::radians(lens.fieldOfView) / 2);
  auto filled = [&](float distance) {
    const float sx = CentringShift(q, 0, distance, t * aspect, target.centre().x);
    const float sy = CentringShift(q, 1, distance, t, target.centre().y);
    const Extent ex = PerspectiveExtent(q, 0, distance, sx, t * aspect);
    const Extent ey = PerspectiveExtent(q, 1, distance, sy, t);
    return std::max((ex.hi - ex.lo) / target.size().x, (ey.hi - ey.lo) / target.size().y);
  };
  // The picture's size goes nearly as one over the distance: solved for one over the share, which
  // rises nearly in a straight line with it.
  const float nearest = -NearestDepth(q) + kNear * 2;
  const float start = std::max(nearest * 1.5f, 1.0f);
  const float guess = std::clamp(start * filled(start) / fill, nearest, kFarthest);
  const float distance = Solve([&](float d) { return 1 / std::max(filled(d), 1e-9f); }, 1 / fill, nearest,
                               kFarthest, guess, 1e-6f);
  return FrameViewAt(points, anchor, lens, area, screen, distance);
}

ViewFrame FrameViewAt(const std::vector<glm::vec3>& points, glm::vec3 anchor, const ViewLens& lens,
                      ScreenBox area, glm::vec2 screen, float distance) {
  ViewFrame frame;
  frame.fieldOfView = lens.fieldOfView;
  frame.offset = lens.rotation * glm::vec3(0, 0, -distance);
  if (points.empty() || !(screen.x > 0) || !(screen.y > 0)) return frame;
  const std::vector<glm::vec3> q = InCameraAxes(points, anchor, lens.rotation);
  const NdcBox target = ToNdc(area, screen);
  const float t = std::tan(glm::radians(lens.fieldOfView) / 2);
  const float sx = CentringShift(q, 0, distance, t * screen.x / screen.y, target.centre().x);
  const float sy = CentringShift(q, 1, distance, t, target.centre().y);
  frame.offset = lens.rotation * glm::vec3(sx, sy, -distance);
  return frame;
}

float DistanceOf(const ViewFrame& frame, const ViewLens& lens) {
  return -(glm::inverse(lens.rotation) * frame.offset).z;
}

CameraPose PoseOf(const ViewFrame& frame, const ViewLens& lens, glm::vec3 point) {
  CameraPose pose;
  pose.position = point + frame.offset;
  pose.rotation = lens.rotation;
  pose.fieldOfView = frame.fieldOfView;
  pose.orthographicSize = frame.orthographicSize;
  pose.orthographicWeight = lens.orthographic ? 1.0f : 0.0f;
  return pose;
}

ScreenBox PictureOf(const std::vector<glm::vec3>& points, const CameraPose& pose, glm::vec2 screen,
                    bool* behind) {
  ScreenBox box{glm::vec2(std::numeric_limits<float>::max()),
                glm::vec2(std::numeric_limits<float>::lowest())};
  if (behind) *behind = false;
  // The camera's matrices once, then every point through them (as ScreenPointOf does for one).
  const glm::mat4 view = platform::PlacementView(pose.position, pose.rotation);
  const glm::mat4 viewProjection =
      platform::LensProjection(pose.fieldOfView, pose.orthographicSize, pose.orthographicWeight,
                               screen.y > 0 ? screen.x / screen.y : 1, kNear, 1000) *
      view;
  // Written out: the rows that give x, y, w and the depth, one multiply-add each (a tool measures
  // thousands of rests this way).
  const glm::mat4 m = glm::transpose(viewProjection);
  const glm::vec4 rx = m[0], ry = m[1], rw = m[3], rd = -glm::transpose(view)[2];
  const bool flat = pose.orthographicWeight >= 1;
  for (const glm::vec3& p : points) {
    const float depth = rd.x * p.x + rd.y * p.y + rd.z * p.z + rd.w;
    if (!(depth > kNear) && !flat) {
      if (behind) *behind = true;
      continue;
    }
    const float w = rw.x * p.x + rw.y * p.y + rw.z * p.z + rw.w;
    const float x = ((rx.x * p.x + rx.y * p.y + rx.z * p.z + rx.w) / w * 0.5f + 0.5f) * screen.x;
    const float y = ((ry.x * p.x + ry.y * p.y + ry.z * p.z + ry.w) / w * 0.5f + 0.5f) * screen.y;
    box.min.x = std::min(box.min.x, x);
    box.min.y = std::min(box.min.y, y);
    box.max.x = std::max(box.max.x, x);
    box.max.y = std::max(box.max.y, y);
  }
  return box;
}

float FillOf(const ScreenBox& picture, const ScreenBox& area) {
  const glm::vec2 share = picture.size() / area.size();
  return std::max(share.x, share.y);
}

glm::vec2 OffCentreOf(const ScreenBox& picture, const ScreenBox& area) {
  return (picture.centre() - area.centre()) / area.size();
}

std::vector<glm::vec3> PlayingSpace(const std::vector<glm::vec3>& blocks,
                                    const std::vector<glm::vec3>& pickups) {
  auto less = [](glm::vec3 a, glm::vec3 b) {
    return a.x != b.x ? a.x < b.x : a.y != b.y ? a.y < b.y : a.z < b.z;
  };
  std::vector<glm::vec3> space = blocks;
  for (glm::vec3 b : blocks) space.push_back(b + glm::vec3(0, 1, 0));
  space.insert(space.end(), pickups.begin(), pickups.end());
  std::sort(space.begin(), space.end(), less);
  space.erase(std::unique(space.begin(), space.end()), space.end());
  return space;
}

CellBounds DeadZoneOf(const std::vector<glm::vec3>& space) {
  CellBounds zone;
  if (space.empty()) return zone;
  zone.min = glm::vec3(std::numeric_limits<float>::max());
  zone.max = glm::vec3(std::numeric_limits<float>::lowest());
  for (glm::vec3 c : space) {
    zone.min = glm::min(zone.min, c);
    zone.max = glm::max(zone.max, c);
  }
  return zone;
}

LevelFrame FrameLevel(const std::vector<glm::vec3>& space, const ViewLens& lens, ScreenBox area,
                      glm::vec2 screen, float fill) {
  LevelFrame framed;
  framed.zone = DeadZoneOf(space);
  framed.frame = FrameView(CornersOfCells(space), framed.zone.centre(), lens, area, screen, fill);
  return framed;
}

LevelFrame BlendFrames(const LevelFrame& from, const LevelFrame& to, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  if (t >= 1) return to;
  auto mix = [t](auto a, auto b) { return a * (1 - t) + b * t; };
  LevelFrame framed;
  framed.frame.offset = mix(from.frame.offset, to.frame.offset);
  framed.frame.fieldOfView = mix(from.frame.fieldOfView, to.frame.fieldOfView);
  framed.frame.orthographicSize = mix(from.frame.orthographicSize, to.frame.orthographicSize);
  framed.zone.min = mix(from.zone.min, to.zone.min);
  framed.zone.max = mix(from.zone.max, to.zone.max);
  return framed;
}

CameraPose PoseFor(const LevelFrame& framed, const ViewLens& lens, glm::vec3 cube) {
  return PoseOf(framed.frame, lens, platform::FollowPoint(cube, framed.zone.min, framed.zone.max));
}

ScreenBox SafeAreaBetween(const platform::RectTransform* below, const platform::RectTransform* above) {
  platform::Engine& engine = platform::Engine::Current();
  engine.System<platform::UiSystem>().Layout(engine);
  const platform::PixelRect safe = engine.input().safeArea;
  ScreenBox area{{safe.x, safe.y}, {safe.x + safe.width, safe.y + safe.height}};
  if (below) {
    const platform::PixelRect r = below->screenRect();
    area.min.y = std::max(area.min.y, r.y + r.height);
  }
  if (above) area.max.y = std::min(area.max.y, above->screenRect().y);
  return area;
}
