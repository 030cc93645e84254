/*
 * Loads one rewarded ad when its control starts, offers it through a button and pays the player
 * once it has been watched to the end. The button is off until the load callback reports this
 * unit, and pressing it hands the result to a separate outcome object, which pays the reward.
 */
#include "Scripts/RewardedAds.h"

#include "Scripts/ShopSystem.h"
#include "platform/services/Log.h"
#include "platform/ui/Button.h"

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
  // The click listener captures this object, so it must not outlive it on the button.
  if (Button* control = _showAdButton.get()) control->RemoveAllListeners();
}

void RewardedAds::LoadAd() {
  offer = Offer::Fetching;
  Debug::Log("Loading Ad: " + _adUnitId);
  Advertisement::Load(_adUnitId, this);
}

void RewardedAds::ShowAd() {
  if (Button* control = _showAdButton.get()) control->interactable = false;
  offer = Offer::Watched;
  // Set before the show begins, because OnShowComplete compares the reported unit with it.
  showOutcome.unit = _adUnitId;
  Advertisement::Show(_adUnitId, &showOutcome);
}

void RewardedAds::OnUnitLoaded(const std::string& unit) {
  Debug::Log("Ad Loaded: " + unit);
  // Results for another unit are logged but leave this offer and its button alone.
  if (unit != _adUnitId) return;
  offer = Offer::Ready;
  if (Button* control = _showAdButton.get()) {
    control->AddListener([this] { ShowAd(); });
    control->interactable = true;
  }
}

void RewardedAds::OnUnitLoadFailed(const std::string& unit, LoadError error, const std::string& message) {
  Debug::Log("Error loading Ad Unit " + unit + ": " + ErrorName(error) + " - " + message);
  // Only a pending fetch can become unavailable; a failure reported once the offer is Ready or
  // Watched changes nothing.
  if (unit == _adUnitId && offer == Offer::Fetching) offer = Offer::Unavailable;
}

void RewardedAds::ShowOutcome::OnShowFailure(const std::string& shown, ShowError error,
                                             const std::string& message) {
  Debug::Log("Error showing Ad Unit " + shown + ": " + ErrorName(error) + " - " + message);
}

// The balance change needs no shop screen: it pays whatever screen is showing.
void RewardedAds::ShowOutcome::OnShowComplete(const std::string& shown, ShowCompletionState state) {
  // An ad that ends in any state but Completed pays nothing.
  if (shown != unit || state != ShowCompletionState::Completed) return;
  Debug::Log("Rewarded Ad Completed");
  ShopSystem::CalculateBalance(kReward);
}
