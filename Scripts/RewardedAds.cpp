#include "Scripts/RewardedAds.h"

#include "Scripts/ShopSystem.h"
#include "platform/Button.h"
#include "platform/Log.h"

using namespace platform;

void RewardedAds::Awake() {
  _adUnitId = _androidAdUnitId;
  if (Button* control = _showAdButton.get()) control->interactable = false;
}

void RewardedAds::Start() {
  // A service that becomes ready later is not waited for: this control stays off until its
  // screen is opened again.
  if (isInitialized) LoadAd();
}

void RewardedAds::OnDestroy() {
  if (Button* control = _showAdButton.get()) control->RemoveAllListeners();
}

void RewardedAds::LoadAd() {
  Debug::Log("Loading Ad: " + _adUnitId);
  Advertisement::Load(_adUnitId, this);
}

void RewardedAds::ShowAd() {
  if (Button* control = _showAdButton.get()) control->interactable = false;
  Advertisement::Show(_adUnitId, this);
}

void RewardedAds::OnUnitLoaded(const std::string& unit) {
  Debug::Log("Ad Loaded: " + unit);
  if (unit != _adUnitId) return;
  if (Button* control = _showAdButton.get()) {
    control->AddListener([this] { ShowAd(); });
    control->interactable = true;
  }
}

void RewardedAds::OnUnitLoadFailed(const std::string& unit, LoadError error, const std::string& message) {
  Debug::Log("Error loading Ad Unit " + unit + ": " + ErrorName(error) + " - " + message);
}

void RewardedAds::OnShowFailure(const std::string& unit, ShowError error, const std::string& message) {
  Debug::Log("Error showing Ad Unit " + unit + ": " + ErrorName(error) + " - " + message);
}

void RewardedAds::OnShowComplete(const std::string& unit, ShowCompletionState state) {
  if (unit != _adUnitId || state != ShowCompletionState::Completed) return;
  Debug::Log("Rewarded Ad Completed");
  ShopSystem::CalculateBalance(kReward);
}
