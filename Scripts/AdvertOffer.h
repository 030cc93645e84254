#pragma once
// What the rewarded advert's control says: the offer while an advert is ready, and otherwise
// why there is none and when one will be offered again (the rewarded advert loads once per
// visit to its screen, so the next one comes with the next visit).
#include <string>

#include "Scripts/RewardedAds.h"
#include "platform/objects/Component.h"
#include "platform/objects/Ref.h"

namespace platform {
class Text;
}

class AdvertOffer : public platform::Component {
 public:
  platform::Ref<RewardedAds> ads;
  platform::Ref<platform::Text> label;
  float offerSize = 56, noteSize = 40;  // the offer reads large; the notes take two lines

  void Update() override;

  static std::string Words(RewardedAds::Offer offer);
};
