/*
 * Each frame, Update reads the saved balance and recolours the card prices, then, while the pop-up
 * is open, brings its price, shortfall text, purchase control and advert offer into line.
 * ShortfallLine decides the pop-up's state: an empty line means the balance is enough. Colours,
 * text and visibility are written only when they differ from what is shown.
 */
#include "Scripts/ShopPrices.h"

#include <cstdint>

#include "Scripts/Chest.h"
#include "platform/objects/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

using namespace platform;

std::string ShopPrices::ShortfallLine(int balance, int price) {
  // Wide enough for a balance from outside the game at the far end of the integers.
  const std::int64_t missing = std::int64_t{price} - std::int64_t{balance};
  // With a price of 100, a balance of 99 gives "You need 1 more coin", and 100 or more gives
  // nothing.
  if (missing <= 0) return "";
  return "You need " + std::to_string(missing) + (missing == 1 ? " more coin" : " more coins");
}

void ShopPrices::WatchAdvert() {
  if (Button* advert = shopAdvert.get(); advert && advert->IsUsable()) advert->Click();
}

void ShopPrices::Update() {
  const int balance = Engine::Current().store().GetInt("balance");
  for (int kind = 0; kind < 3; ++kind) {
    Chest::Kind k;
    Text* label = cardPrices[static_cast<std::size_t>(kind)].get();
    if (!label || !Chest::KindOf(kind, k)) continue;
    const Color drawn = balance >= k.price ? kAffordable : kShort;
    if (label->color != drawn) label->color = drawn;
  }
  if (!popUp || !popUp->activeSelf()) return;

  Chest::Kind chosen;
  const bool known = Chest::KindOf(Chest::chestIndex, chosen);
  // The price is read only when the index names a chest kind; otherwise the line stays empty, so
  // the pop-up is drawn as affordable and offers no advert.
  const std::string missing = known ? ShortfallLine(balance, chosen.price) : "";
  const bool isShort = !missing.empty();
  const Color priceColor = isShort ? kShort : kAffordable;
  if (popUpPrice && popUpPrice->color != priceColor) popUpPrice->color = priceColor;
  if (shortfall && shortfall->text != missing) shortfall->text = missing;
  if (buy) {
    Image* face = buy->gameObject()->GetComponent<Image>();
    const Color faceColor = isShort ? buyShortColor : buyColor;
    if (face && face->color != faceColor) face->color = faceColor;
  }
  const bool offer = isShort && shopAdvert && shopAdvert->IsUsable();
  if (advertOffer && advertOffer->activeSelf() != offer) advertOffer->SetActive(offer);
}
