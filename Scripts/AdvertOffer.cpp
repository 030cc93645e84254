/*
 * Turns the rewarded advert's current offer into the label's wording and size, checked every frame
 * but written only on a change.
 */
#include "Scripts/AdvertOffer.h"

#include "platform/ui/Text.h"

using namespace platform;

std::string AdvertOffer::Words(RewardedAds::Offer offer) {
  switch (offer) {
    case RewardedAds::Offer::Ready:
      return "Watch an advert";
    case RewardedAds::Offer::Fetching:
      return "Finding an advert...";
    case RewardedAds::Offer::Watched:
      return "Another advert the next\ntime you open the shop";
    case RewardedAds::Offer::Unavailable:
      return "No advert now: try again the\nnext time you open the shop";
  }
  return "";
}

void AdvertOffer::Update() {
  if (!ads || !label) return;
  const std::string words = Words(ads->offer);
  // The size is set only together with new words, so a label already holding them keeps its size.
  if (label->text == words) return;
  label->text = words;
  label->fontSize = ads->offer == RewardedAds::Offer::Ready ? offerSize : noteSize;
}
