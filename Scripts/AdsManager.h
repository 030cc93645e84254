#pragma once
// Starts the advertising service when the menu opens. The game's identifier at the service and
// the test mode come from the build's settings (DIMROLL_ADS_GAME_ID, DIMROLL_ADS_TEST_MODE), so a
// release sets its own without touching the code; a scene may still set them.
#include <string>

#include "platform/media/Advertising.h"
#include "platform/objects/Component.h"

#ifndef DIMROLL_ADS_GAME_ID
#define DIMROLL_ADS_GAME_ID "4937518"
#endif
#ifndef DIMROLL_ADS_TEST_MODE
#define DIMROLL_ADS_TEST_MODE 1
#endif

class AdsManager : public platform::Component, public platform::InitializationListener {
 public:
  std::string gameId = DIMROLL_ADS_GAME_ID;
  bool testMode = DIMROLL_ADS_TEST_MODE != 0;

  void Awake() override;

  void OnInitializationComplete() override;
  // Nothing is retried: the rewarded control simply stays off for this run.
  void OnInitializationFailed(platform::InitializationError error, const std::string& message) override;
};
