#include "scenes/NavigationBar.h"

#include "Scripts/NavigationScript.h"
#include "Scripts/SafeArea.h"
#include "platform/Button.h"
#include "platform/Canvas.h"
#include "platform/CanvasGroup.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/Text.h"
#include "scenes/SceneKit.h"

using namespace platform;

namespace {

// Above the screens' own interfaces, so the bar stays in view while a screen fades under it.
constexpr int kBarSortingOrder = 10;
constexpr float kBarHeight = 250;  // canvas units above the bottom of the safe area

const Color kIconColor{0.93f, 0.94f, 0.96f, 1};
const Color kLabelColor{0.72f, 0.75f, 0.80f, 1};
const Color kCoinColor{1.0f, 0.79f, 0.24f, 1};

// One tab: a background the bar tints by focus, the icon over it and a caption below.
Button* MakeTab(GameObject* parent, const std::string& name, const std::string& iconName, float column,
                const std::string& caption, const std::string& picture, const Color& rest,
                std::function<void()> onClick, Ref<GameObject>& icon) {
  GameObject* tab = kit::MakeRect(parent, name, {column, 0}, {0, kBarHeight / 2}, {300, 210});
  kit::AddImage(tab, rest, "rounded");
  auto* button = tab->AddComponent<Button>();
  button->AddListener(std::move(onClick));
  GameObject* iconObject = kit::MakeRect(tab, iconName, {0.5f, 0.5f}, {0, 24}, {100, 100});
  kit::AddImage(iconObject, kIconColor, picture)->raycastTarget = false;
  icon = iconObject;
  GameObject* label = kit::MakeRect(tab, "Caption", {0.5f, 0}, {0, 38}, {300, 50});
  kit::AddText(label, caption, 36, kLabelColor);
  return button;
}

}  // namespace

TemplateRef MakeNavigationBarTemplate() {
  Template t;
  t.name = "NavigationBar";
  t.build = [](GameObject& root) {
    root.AddComponent<Canvas>()->sortingOrder = kBarSortingOrder;
    auto* rootRect = root.AddComponent<RectTransform>();
    rootRect->anchorMin = {0, 0};
    rootRect->anchorMax = {1, 1};
    rootRect->sizeDelta = {0, 0};
    auto* nav = root.AddComponent<NavigationScript>();
    const Ref<NavigationScript> navRef(nav);
    nav->Shop = "shop";
    nav->ShopAlt = "shopAlt";
    nav->Home = "home";
    nav->HomeAlt = "homeAlt";
    nav->Skins = "skins";
    nav->SkinsAlt = "skinsAlt";

    // Child 0: everything visible, faded as one, inside the safe area.
    GameObject* canv = kit::MakeFill(&root, "navbarCanv");
    canv->AddComponent<CanvasGroup>();
    canv->AddComponent<SafeArea>();

    // The bar's panel runs on below the safe area to the screen's edge, behind the home
    // indicator, so the bar reads as one piece on any phone.
    GameObject* panel = kit::MakeRect(canv, "Bar", {0.5f, 0}, {0, (kBarHeight - 700) / 2}, {1080, kBarHeight + 700});
    auto* panelRect = panel->GetComponent<RectTransform>();
    panelRect->anchorMin = {0, 0};
    panelRect->anchorMax = {1, 0};
    panelRect->sizeDelta = {0, kBarHeight + 700};
    kit::AddImage(panel, nav->baseColor);
    GameObject* edge = kit::MakeRect(panel, "Edge", {0.5f, 1}, {0, -2}, {0, 4});
    auto* edgeRect = edge->GetComponent<RectTransform>();
    edgeRect->anchorMin = {0, 1};
    edgeRect->anchorMax = {1, 1};
    kit::AddImage(edge, Color{1, 1, 1, 0.08f})->raycastTarget = false;

    // Shown focused on home from the first frame; the bar's start-up sets the same looks.
    MakeTab(canv, "StartPlaying", "HomeGO", 1.0f / 6, "Home", nav->HomeAlt, nav->highlightColor,
            [navRef] { if (navRef) navRef->StartPlaying(); }, nav->HomeGO);
    nav->HomeGO->transform().SetLocalScale(nav->adjustedSize);
    MakeTab(canv, "OpenShop", "ShopGO", 0.5f, "Shop", nav->Shop, nav->baseColor,
            [navRef] { if (navRef) navRef->OpenShop(); }, nav->ShopGO);
    MakeTab(canv, "OpenSkins", "SkinsGO", 5.0f / 6, "Skins", nav->Skins, nav->baseColor,
            [navRef] { if (navRef) navRef->OpenSkins(); }, nav->SkinsGO);

    // The coin balance, a pill at the top right.
    GameObject* balance = kit::MakeRect(canv, "Balance", {1, 1}, {-175, -100}, {290, 110});
    kit::AddImage(balance, Color{0.10f, 0.11f, 0.12f, 0.55f}, "circle");
    GameObject* coin = kit::MakeRect(balance, "Coin", {0, 0.5f}, {58, 0}, {76, 76});
    kit::AddImage(coin, kCoinColor, "coin")->raycastTarget = false;
    GameObject* amount = kit::MakeRect(balance, "balanceDisplay", {0, 0.5f}, {180, 0}, {170, 90});
    auto* amountText = kit::AddText(amount, "0", 58, Color{1, 1, 1, 1});
    amountText->alignment = TextAnchor::MiddleLeft;
    nav->balanceDisplay = amountText;
  };
  return MakeTemplate(std::move(t));
}
