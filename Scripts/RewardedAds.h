#pragma once
// The rewarded advert behind the shop's "watch an advert" control: the control becomes usable
// once the advert has loaded, a press shows it, and an advert watched to the end pays 10 coins.
// One load per life of the component: after one show the control stays off until its scene
// loads again.
#include <string>

#include "platform/Advertising.h"
#include "platform/Component.h"
#include "platform/Ref.h"

namespace platform {
class Button;
}

class RewardedAds : public platform::Component, public platform::LoadListener, public platform::ShowListener {
 public:
  static constexpr int kReward = 10;

  platform::Ref<platform::Button> _showAdButton;
  std::string _androidAdUnitId = "Rewarded_Android";
  std::string _adUnitId;

  // The advertising service has said it is ready, once in this run; never cleared.
  static inline bool isInitialized = false;
  static void ResetStatics() { isInitialized = false; }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void LoadAd();
  void ShowAd();

  void OnUnitLoaded(const std::string& unit) override;
  void OnUnitLoadFailed(const std::string& unit, platform::LoadError error,
                        const std::string& message) override;
  void OnShowFailure(const std::string& unit, platform::ShowError error, const std::string& message) override;
  void OnShowStart(const std::string&) override {}
  void OnShowClick(const std::string&) override {}
  void OnShowComplete(const std::string& unit, platform::ShowCompletionState state) override;
};
