#include "scenes/NavigationBar.h"

#include "Scripts/NavigationScript.h"
#include "Scripts/SafeArea.h"
#include "platform/objects/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scenes/CoinPill.h"
#include "scenes/SceneKit.h"

using namespace platform;

namespace {

// Above the screens' own interfaces, so the bar stays in view while a screen fades under it.
constexpr int kBarSortingOrder = 10;
constexpr float kBarHeight = 250;  // canvas units above the bottom of the safe area

const Color kIconColor{0.93f, 0.94f, 0.96f, 1};
const Color kLabelColor{0.72f, 0.75f, 0.80f, 1};

// One tab: a third of the bar, tinted by focus, with the icon over it and a caption below. The
// tabs tile the bar rather than lie on a panel, so that the bar fades as one even surface.
Button* MakeTab(GameObject* parent, const std::string& name, const std::string& iconName, int column,
                const std::string& caption, const std::string& picture, const Color& rest,
                std::function<void()> onClick, Ref<GameObject>& icon) {
  GameObject* tab = kit::MakeRect(parent, name, {0, 0}, {0, kBarHeight / 2}, {0, kBarHeight});
  auto* rect = tab->GetComponent<RectTransform>();
  rect->anchorMin = {column / 3.0f, 0};
  rect->anchorMax = {(column + 1) / 3.0f, 0};
  kit::AddImage(tab, rest);
  auto* button = tab->AddComponent<Button>();
  button->AddListener(std::move(onClick));
  GameObject* iconObject = kit::MakeRect(tab, iconName, {0.5f, 0.5f}, {0, 24}, {100, 100});
  kit::AddImage(iconObject, kIconColor, picture)->raycastTarget = false;
  icon = iconObject;
  GameObject* label = kit::MakeRect(tab, "Caption", {0.5f, 0}, {0, 48}, {300, 50});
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

    // Below the tabs the bar runs on past the safe area to the screen's edge, behind the home
    // indicator, so it reads as one piece on any phone.
    GameObject* skirt = kit::MakeRect(canv, "Bar", {0.5f, 0}, {0, -350}, {0, 700});
    auto* skirtRect = skirt->GetComponent<RectTransform>();
    skirtRect->anchorMin = {0, 0};
    skirtRect->anchorMax = {1, 0};
    kit::AddImage(skirt, nav->baseColor);

    // Shown focused on home from the first frame; the bar's start-up sets the same looks.
    MakeTab(canv, "StartPlaying", "HomeGO", 0, "Home", nav->HomeAlt, nav->highlightColor,
            [navRef] { if (navRef) navRef->StartPlaying(); }, nav->HomeGO);
    nav->HomeGO->transform().SetLocalScale(nav->adjustedSize);
    MakeTab(canv, "OpenShop", "ShopGO", 1, "Shop", nav->Shop, nav->baseColor,
            [navRef] { if (navRef) navRef->OpenShop(); }, nav->ShopGO);
    MakeTab(canv, "OpenSkins", "SkinsGO", 2, "Skins", nav->Skins, nav->baseColor,
            [navRef] { if (navRef) navRef->OpenSkins(); }, nav->SkinsGO);
    // A hairline along the top of the bar.
    GameObject* edge = kit::MakeRect(canv, "Edge", {0.5f, 0}, {0, kBarHeight}, {0, 3});
    auto* edgeRect = edge->GetComponent<RectTransform>();
    edgeRect->anchorMin = {0, 0};
    edgeRect->anchorMax = {1, 0};
    kit::AddImage(edge, Color{1, 1, 1, 0.10f})->raycastTarget = false;

    // The coin balance, a pill at the top right.
    nav->balanceDisplay = MakeCoinPill(canv, "Balance", {1, 1}, {-30, -100}, "balanceDisplay").amount;
  };
  return MakeTemplate(std::move(t));
}
