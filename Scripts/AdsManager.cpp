/*
 * Registers itself as the listener when the advertising service is initialised; success sets the
 * flag shared through RewardedAds, while failure only logs.
 */
#include "Scripts/AdsManager.h"

#include "Scripts/RewardedAds.h"
#include "platform/services/Log.h"

using namespace platform;

void AdsManager::Awake() { Advertisement::Initialize(gameId, testMode, this); }

void AdsManager::OnInitializationComplete() {
  Debug::Log("INITIALIZED");
  RewardedAds::isInitialized = true;
}

void AdsManager::OnInitializationFailed(InitializationError, const std::string&) {
  Debug::Log("INITIALIZATION FAILED!");
}
