#pragma once
// The interstitial advert of the game scene: two minutes into the scene and every minute and a
// half after, it is asked for and shown at once. How each request goes is of no interest to the
// game: a missed advert is simply missed.
#include <string>

#include "platform/media/Advertising.h"
#include "platform/objects/Component.h"

class InterstitialAds : public platform::Component,
                        public platform::LoadListener,
                        public platform::ShowListener {
 public:
  static constexpr float kFirstAfter = 120;  // seconds
  static constexpr float kEvery = 90;

  std::string _adUnitId = "Interstitial_Android";

  void Awake() override;
  void Start() override;
  void DisplayAds();

  void OnUnitLoaded(const std::string&) override {}
  void OnUnitLoadFailed(const std::string&, platform::LoadError, const std::string&) override {}
  void OnShowFailure(const std::string&, platform::ShowError, const std::string&) override {}
  void OnShowStart(const std::string&) override {}
  void OnShowClick(const std::string&) override {}
  void OnShowComplete(const std::string&, platform::ShowCompletionState) override {}
};
