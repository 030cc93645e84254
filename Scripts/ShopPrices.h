#pragma once
// The shop says what the coins in hand can buy: a price the balance cannot pay is drawn as such,
// on the chest's card and in its pop-up, and the pop-up of such a chest says how many coins are
// missing, dims its purchase control and offers the rewarded advert while one is ready. Follows
// the balance as it changes (an advert watched pays at once), and changes nothing but looks: the
// purchase control still refuses on its own (Chest::OpenChest), as it always has.
#include <array>
#include <string>

#include "platform/objects/Component.h"
#include "platform/objects/Ref.h"
#include "platform/services/Color.h"

namespace platform {
class Button;
class Image;
class Text;
}  // namespace platform

class ShopPrices : public platform::Component {
 public:
  static inline const platform::Color kAffordable{1, 1, 1, 1};
  static inline const platform::Color kShort{1.0f, 0.50f, 0.50f, 1};

  std::array<platform::Ref<platform::Text>, 3> cardPrices;  // by chest kind
  platform::Ref<platform::GameObject> popUp;                // UIElement2
  platform::Ref<platform::Text> popUpPrice;
  platform::Ref<platform::Text> shortfall;          // "You need N more coins"
  platform::Ref<platform::Button> buy;              // OpenChest
  platform::Ref<platform::GameObject> advertOffer;  // the pop-up's way to the advert
  platform::Ref<platform::Button> shopAdvert;       // the shop's advert control (_showAdButton)
  platform::Color buyColor{1, 1, 1, 1}, buyShortColor{1, 1, 1, 1};

  void Update() override;

  // What the pop-up says of a chest of this price with this balance: empty when it is enough.
  static std::string ShortfallLine(int balance, int price);
  // The pop-up's advert offer: plays the shop's advert, as its own control would.
  void WatchAdvert();
};
