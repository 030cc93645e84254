#include "Scripts/InterstitialAds.h"

using namespace platform;

void InterstitialAds::Awake() {
  RegisterOperation("DisplayAds", [this] { DisplayAds(); });
}

void InterstitialAds::Start() { InvokeRepeating("DisplayAds", kFirstAfter, kEvery); }

void InterstitialAds::DisplayAds() {
  // The show does not wait for the load's outcome; the service holds it until the load is done.
  Advertisement::Load(_adUnitId, this);
  Advertisement::Show(_adUnitId, this);
}
