/*
 * Turns vertical sync off and sets the target rate on waking.
 */
#include "Scripts/FPS.h"

#include "platform/services/Time.h"

using namespace platform;

void FPS::Awake() {
  Time::SetVSyncCount(0);
  Time::SetTargetFrameRate(kTargetFrameRate);
}
