#pragma once
// The rewarded advert behind the shop's "watch an advert" control: the control becomes usable
// once the advert has loaded, a press shows it, and an advert watched to the end pays 10 coins.
// One load per life of the component: after one show the control stays off until its scene
// loads again.
#include <string>

#include "platform/media/Advertising.h"
#include "platform/objects/Component.h"
#include "platform/objects/Ref.h"

namespace platform {
class Button;
}

class RewardedAds : public platform::Component, public platform::LoadListener {
 public:
  static constexpr int kReward = 10;

  platform::Ref<platform::Button> _showAdButton;
  std::string _androidAdUnitId = "Rewarded_Android";
  std::string _adUnitId;

  // Where the offer stands, for what its control says: an advert being fetched, one ready to
  // watch, the one of this visit watched (the next comes with the next visit to the screen), or
  // none this visit (the service was not ready when the screen opened, or the load failed).
  enum class Offer { Fetching, Ready, Watched, Unavailable };
  Offer offer = Offer::Unavailable;

  // How a rewarded advert's show went. The service tells this listener rather than the component:
  // a tab pressed just before the advert went up replaces the shop while the advert plays, and an
  // advert watched to the end still pays, whatever screen shows when it ends. Lives for the run.
  class ShowOutcome : public platform::ShowListener {
   public:
    std::string unit;  // the unit of the last show asked for

    void OnShowFailure(const std::string& shown, platform::ShowError error,
                       const std::string& message) override;
    void OnShowStart(const std::string&) override {}
    void OnShowClick(const std::string&) override {}
    void OnShowComplete(const std::string& shown, platform::ShowCompletionState state) override;
  };
  static inline ShowOutcome showOutcome;

  // The advertising service has said it is ready, once in this run; never cleared.
  static inline bool isInitialized = false;
  static void ResetStatics() {
    isInitialized = false;
    showOutcome.unit.clear();
  }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void LoadAd();
  void ShowAd();

  void OnUnitLoaded(const std::string& unit) override;
  void OnUnitLoadFailed(const std::string& unit, platform::LoadError error,
                        const std::string& message) override;
};
