#pragma once
// Frame timing as the game reads it.
#include <cstdint>

namespace platform {

struct TimeState {
  float deltaTime = 1.0f / 60.0f;        // this frame's duration, seconds
  float smoothDeltaTime = 1.0f / 60.0f;  // a smoothed frame duration
  float fixedDeltaTime = 0.02f;          // the fixed simulation step
  double time = 0;                       // game time: the sum of frame times
  std::uint64_t frameCount = 0;
  int vSyncCount = 1;         // vertical blanks to wait per frame (0: don't wait)
  int targetFrameRate = -1;   // -1: the platform's default
};

class Time {
 public:
  static float deltaTime();
  static float smoothDeltaTime();
  static float fixedDeltaTime();
  static double time();
  static std::uint64_t frameCount();
  static int vSyncCount();
  static void SetVSyncCount(int count);
  static int targetFrameRate();
  static void SetTargetFrameRate(int fps);
};

}  // namespace platform
