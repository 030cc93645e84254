#include "scenes/ShopScene.h"

#include <string>

#include "Scripts/Chest.h"
#include "Scripts/ChestBurst.h"
#include "Scripts/PopUpScript.h"
#include "Scripts/RewardedAds.h"
#include "Scripts/SafeArea.h"
#include "Scripts/ShelfLayout.h"
#include "Scripts/ShopPrices.h"
#include "Scripts/ShopSystem.h"
#include "platform/objects/Engine.h"
#include "platform/objects/Rotation.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/services/DebugState.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scenes/ControlClicks.h"
#include "scenes/GameLook.h"
#include "scenes/SceneKit.h"
#include "scenes/ShopAdverts.h"
#include "scenes/ShopLook.h"
#include "scenes/SkinTemplates.h"

using namespace platform;
using namespace shoplook;

namespace {

// Room kept free for the navigation bar at the bottom of the safe area, and the shelf's margins.
constexpr float kBarRoom = 300;
constexpr float kShelfTop = 395;
constexpr float kCardHeight = 330;  // three fit a 16:9 phone's shelf
constexpr float kShelfBottom = kBarRoom + 210;

// A rectangle filling `parent` that fits itself to the screen's safe area.
GameObject* SafeFrame(GameObject* parent, const std::string& name = "SafeFrame") {
  GameObject* frame = kit::MakeFill(parent, name);
  frame->AddComponent<SafeArea>();
  return frame;
}

struct ChestKind {
  const char* name;
  const char* rarity;
  const char* price;
  const char* picture;
  const char* openPicture;
  Color accent;
};
const ChestKind kKinds[3] = {
    {"Silver Chest", "Common Skin", "30", "chestSilver", "chestSilverOpen", kCommon},
    {"Gold Chest", "Rare Skin", "50", "chestGold", "chestGoldOpen", kRare},
    {"Diamond Chest", "Epic Skin", "100", "chestDiamond", "chestDiamondOpen", kEpic},
};

// One chest on the shelf: a card that opens the pop-up for its kind.
// `price`: where the card's price label goes, for drawing it as unaffordable.
GameObject* ChestCard(GameObject* shelf, int kind, const std::function<void()>& open, Text** price) {
  const ChestKind& k = kKinds[kind];
  // The three share the shelf's height, silver at the top; the shelf's layout closes the gap of a
  // chest that is not offered.
  const float at = ShelfLayout::SlotHeight(kind, 3);
  GameObject* card =
      kit::MakeRect(shelf, "chests" + std::to_string(kind), {0.5f, at}, {0, 0}, {960, kCardHeight});
  Button* face = kit::MakeButton(card, "OpenPopUp" + std::to_string(kind), {0.5f, 0.5f}, {0, 0},
                                 {960, kCardHeight}, "", open);
  GameObject* f = face->gameObject();
  f->GetComponent<Image>()->color = kCard;
  kit::AddImage(kit::MakeRect(f, "Accent", {0, 0.5f}, {10, 0}, {20, 240}), k.accent, "rounded");
  kit::AddImage(kit::MakeRect(f, "Glow", {0, 0.5f}, {225, 0}, {285, 285}), WithAlpha(k.accent, 0.22f),
                "circle");
  kit::AddImage(kit::MakeRect(f, "Picture", {0, 0.5f}, {225, 5}, {285, 242}), kWhite, k.picture);
  Text* name = kit::AddText(kit::MakeRect(f, "Name", {0, 0.5f}, {640, 70}, {520, 90}), k.name, 64, kWhite);
  name->alignment = TextAnchor::MiddleLeft;
  Text* rarity =
      kit::AddText(kit::MakeRect(f, "Rarity", {0, 0.5f}, {640, 2}, {520, 60}), k.rarity, 44, k.accent);
  rarity->alignment = TextAnchor::MiddleLeft;
  GameObject* pill = kit::MakeRect(f, "Price", {0, 0.5f}, {535, -80}, {310, 92});
  kit::AddImage(pill, kPill, "circle");
  *price = PriceTag(pill, k.price, 52);
  return card;
}

// The pop-up that describes the tapped chest, with its purchase control. Named after the chest's
// field that refers to it: the opening hides it and leaves it closed.
PopUpScript* PopUp(GameObject* canvas, const Ref<Chest>& chest, ShopPrices& prices) {
  GameObject* popUp = kit::MakeFill(canvas, "UIElement2");
  auto* script = popUp->AddComponent<PopUpScript>();
  const Ref<PopUpScript> self(script);
  kit::AddImage(kit::MakeFill(popUp, "Backdrop"), kBackdrop);
  GameObject* panel = kit::MakeRect(SafeFrame(popUp), "Panel", {0.5f, 0.5f}, {0, 40}, {920, 1340});
  kit::AddImage(panel, kPanel, "rounded");

  Button* close = kit::MakeButton(
      panel, "ClosePopUp", {1, 1}, {-85, -85}, {120, 120}, "",
      [self] {
        if (self) self->ClosePopUp();
      },
      "circle");
  close->gameObject()->GetComponent<Image>()->color = Color{1, 1, 1, 0.14f};
  kit::AddText(kit::MakeFill(close->gameObject(), "Text"), "\u2715", 56, kWhite);

  script->title =
      kit::AddText(kit::MakeRect(panel, "title", {0.5f, 1}, {0, -140}, {760, 100}), "", 76, kWhite);
  // The halo behind the chest, clear of the title above and the rarity below.
  kit::AddImage(kit::MakeRect(panel, "Glow", {0.5f, 0.5f}, {0, 255}, {500, 500}), Color{1, 1, 1, 0.07f},
                "circle");
  script->Box = kit::AddImage(kit::MakeRect(panel, "Box", {0.5f, 0.5f}, {0, 255}, {520, 420}), kWhite);
  script->possibilities = kit::AddText(
      kit::MakeRect(panel, "possibilities", {0.5f, 0.5f}, {0, -5}, {760, 80}), "", 56, kGoldText);
  kit::AddText(kit::MakeRect(panel, "Note", {0.5f, 0.5f}, {0, -75}, {760, 60}), "One skin you don't own yet",
               40, kSoftWhite);
  GameObject* priceRow = kit::MakeRect(panel, "PriceRow", {0.5f, 0.5f}, {0, -175}, {400, 110});
  script->price = PriceTag(priceRow, "", 70, "price");
  // For a chest the coins in hand can't pay: how many are missing, and the advert that pays some.
  prices.shortfall = kit::AddText(kit::MakeRect(panel, "shortfall", {0.5f, 0.5f}, {0, -275}, {800, 60}), "",
                                  44, ShopPrices::kShort);
  Button* advert = kit::MakeButton(panel, "ShowAd", {0.5f, 0.5f}, {0, -385}, {640, 120}, "",
                                   [shop = Ref<ShopPrices>(&prices)] {
                                     if (shop) shop->WatchAdvert();
                                   });
  advert->gameObject()->GetComponent<Image>()->color = Color{0.97f, 0.96f, 1.0f, 1};
  kit::AddText(kit::MakeRect(advert->gameObject(), "Offer", {0.5f, 0.5f}, {-90, 0}, {420, 100}),
               "Watch an advert", 48, kInk);
  PriceTag(kit::MakeRect(advert->gameObject(), "Reward", {1, 0.5f}, {-110, 0}, {200, 100}),
           "+" + std::to_string(RewardedAds::kReward), 48)
      ->color = kInk;
  advert->gameObject()->SetActive(false);
  prices.advertOffer = advert->gameObject();

  Button* buy = kit::MakeButton(panel, "OpenChest", {0.5f, 0}, {0, 130}, {640, 160}, "OPEN", [chest] {
    if (chest) chest->OpenChest();
  });
  buy->gameObject()->GetComponent<Image>()->color = kGo;
  buy->gameObject()->FindChild("Text")->GetComponent<Text>()->fontSize = 72;
  prices.popUp = popUp;
  prices.popUpPrice = script->price;
  prices.buy = buy;
  prices.buyColor = kGo;
  prices.buyShortColor = kShortOfCoins;

  script->chest1 = kKinds[0].picture;
  script->chest2 = kKinds[1].picture;
  script->chest3 = kKinds[2].picture;
  return script;
}

// A fan of soft rays that turns behind the won skin.
GameObject* Rays(GameObject* display, const Color& accent) {
  GameObject* rays = display->scene()->CreateObject("Rays", display);
  rays->transform().SetLocalPosition({0, 0.1f, 1.8f});
  auto light = std::make_shared<Material>("unlit", WithAlpha(Mix(accent, kWhite, 0.5f), 0.16f));
  light->name = "Rays";
  constexpr int kRays = 12;
  for (int i = 0; i < kRays; ++i) {
    GameObject* pivot = display->scene()->CreateObject("Ray", rays);
    pivot->transform().SetLocalRotation(AngleAxis(360.0f * i / kRays, {0, 0, 1}));
    GameObject* ray = display->scene()->CreateObject("Beam", pivot);
    ray->transform().SetLocalPosition({0, 3.2f, 0});
    ray->transform().SetLocalScale({0.55f, 6.0f, 1});
    ray->AddComponent<MeshRenderer>(light, MeshKind::Quad)->castShadows = false;
  }
  return rays;
}

// The display of an opened chest of one kind: rays, a flash, the banner, the holder (child 3)
// in which the won skin turns, and the control back to the shop.
GameObject* OpenedChest(GameObject* canvas, int kind, const Ref<Chest>& chest) {
  const ChestKind& k = kKinds[kind];
  GameObject* display = kit::MakeFill(canvas, "chestGO" + std::to_string(kind));
  auto* burst = display->AddComponent<ChestBurst>();
  burst->rays = Rays(display, k.accent);                                             // child 0
  burst->flash = kit::AddImage(kit::MakeFill(display, "Flash"), Color{1, 1, 1, 0});  // child 1
  GameObject* banner = SafeFrame(display, "Banner");                                 // child 2
  burst->banner = banner->AddComponent<CanvasGroup>();
  burst->holder = display->scene()->CreateObject("Holder", display);  // child 3
  // The chest itself, where the prize will stand: it shakes, then its lid springs open.
  burst->lid =
      kit::AddImage(kit::MakeRect(display, "Lid", {0.5f, 0.5f}, {0, 120}, {520, 405}), kWhite, k.picture);
  burst->closedPicture = k.picture;
  burst->openPicture = k.openPicture;

  // One column about the middle of the screen, where the camera frames the prize a little above
  // it: the headline and the rarity right over the prize, the open box, the hint and the control
  // under it. Placed from the middle, so the column stays together on a short screen too.
  kit::AddText(kit::MakeRect(banner, "Headline", {0.5f, 0.5f}, {0, 690}, {1000, 140}), "NEW SKIN!", 120,
               kGoldText);
  kit::AddText(kit::MakeRect(banner, "Rarity", {0.5f, 0.5f}, {0, 580}, {1000, 80}), k.rarity, 56, k.accent);
  kit::AddImage(kit::MakeRect(banner, "OpenedBox", {0.5f, 0.5f}, {0, -400}, {300, 234}), kWhite,
                k.openPicture);
  kit::AddText(kit::MakeRect(banner, "Hint", {0.5f, 0.5f}, {0, -580}, {1000, 70}),
               "Wear it from the skins screen", 44, kSoftWhite);
  Button* back = kit::MakeButton(banner, "ReturnFromChestOpening", {0.5f, 0.5f}, {0, -720}, {640, 150},
                                 "CONTINUE", [chest] {
                                   if (chest) chest->ReturnFromChestOpening();
                                 });
  back->gameObject()->FindChild("Text")->GetComponent<Text>()->fontSize = 64;
  return display;
}

}  // namespace

void BuildShopScene(Scene& scene) {
  UseControlClicks();
  // Looking at the opened chest's holder at the origin, a little from above, close enough that the
  // prize is the largest thing on the screen while its turning table stays clear of the edges of a
  // narrow phone.
  ShowcaseCameraAndLight(scene, {0, 1.45f, -7.4f}, 14, 35, {50, -30, 0}, 0.35f);

  GameObject* controller = scene.CreateObject("ShopSystem");
  auto* shop = controller->AddComponent<ShopSystem>();
  auto* chest = controller->AddComponent<Chest>();
  const Ref<Chest> chestRef(chest);

  GameObject* canvas = kit::MakeCanvas(scene, "Canvas");

  // --- the shelf -----------------------------------------------------------------------------
  GameObject* layout = kit::MakeFill(canvas, "ShopLayout");
  shop->ShopLayout = layout->AddComponent<CanvasGroup>();
  // What a chest opening hides: the heading, the shelf and the advert control. The background is
  // the camera's, so the opened chest's 3D prize shows where the shelf was.
  GameObject* frame = SafeFrame(layout, "UIElement");
  kit::AddText(kit::MakeRect(frame, "Heading", {0.5f, 1}, {0, -160}, {1000, 130}), "Shop", 110, kWhite);
  kit::AddText(kit::MakeRect(frame, "Subheading", {0.5f, 1}, {0, -255}, {1000, 60}),
               "Open a chest to win a new skin", 44, kSoftWhite);
  // Where coins come from: first completions and adverts, nothing else.
  kit::AddText(kit::MakeRect(frame, "HowToEarn", {0.5f, 1}, {0, -335}, {1000, 90}),
               "Coins: 5 for each new level you finish,\n10 for each advert you watch", 36, kGoldText);

  // The pop-up is made after the shelf, so that it lies on top; the shelf's controls reach it
  // through a reference filled in once it exists.
  auto popUpSlot = std::make_shared<Ref<PopUpScript>>();
  // Between the heading and the advert control, which keeps clear of the navigation bar.
  GameObject* shelf = kit::MakeFill(frame, "Shelf");
  auto* shelfRect = shelf->GetComponent<RectTransform>();
  shelfRect->sizeDelta = {0, -(kShelfTop + kShelfBottom)};
  shelfRect->anchoredPosition = {0, (kShelfBottom - kShelfTop) / 2};
  auto* shelfLayout = shelf->AddComponent<ShelfLayout>();
  auto* prices = controller->AddComponent<ShopPrices>();
  for (int kind = 0; kind < 3; ++kind) {
    Text* price = nullptr;
    GameObject* card = ChestCard(
        shelf, kind,
        [popUpSlot, kind] {
          if (*popUpSlot) (*popUpSlot)->OpenPopUp(kind);
        },
        &price);
    prices->cardPrices[static_cast<std::size_t>(kind)] = price;
    shop->chests[static_cast<std::size_t>(kind)] = card;
    shelfLayout->cards[static_cast<std::size_t>(kind)] = card;
  }

  GameObject* replacement = kit::MakeRect(shelf, "textReplacement", {0.5f, 0.5f}, {0, 0}, {960, 700});
  kit::AddImage(replacement, kCard, "rounded");
  kit::AddImage(kit::MakeRect(replacement, "Star", {0.5f, 0.5f}, {0, 130}, {260, 260}), kGoldText, "star");
  kit::AddText(kit::MakeRect(replacement, "Message", {0.5f, 0.5f}, {0, -70}, {900, 100}),
               "You own every skin!", 72, kWhite);
  kit::AddText(kit::MakeRect(replacement, "Hint", {0.5f, 0.5f}, {0, -170}, {900, 70}),
               "Wear them from the skins screen", 44, kSoftWhite);
  shop->textReplacement = replacement;

  // Room below the shelf for the control that pays coins for watching an advert.
  GameObject* advert =
      AddRewardedAdControl(kit::MakeRect(frame, kShopAdvertSlot, {0.5f, 0}, {0, kBarRoom + 105}, {960, 170}));
  prices->shopAdvert = advert->GetComponent<Button>();

  // --- pop-up and opened chests --------------------------------------------------------------
  PopUpScript* popUp = PopUp(canvas, chestRef, *prices);
  *popUpSlot = popUp;
  for (int kind = 0; kind < 3; ++kind)
    chest->chestGO[static_cast<std::size_t>(kind)] = OpenedChest(canvas, kind, chestRef);
  chest->skinTemplates = MakeShowcaseTemplates(MakeSkinTemplates(GameLook::PlayerMaterial()));
  chest->UIElement = frame;
  chest->UIElement2 = popUp->gameObject();  // the pop-up stays closed after an opening

  SetStateReporter(nullptr);
}
