#pragma once
// The navigation bar of the menu, shop and skins screens: three tabs (home, shop, skins) and the
// coin balance. One bar serves all three screens: the menu creates it, it survives scene loads
// and its tab sequences run on the bar itself so that they outlive the screen they replace. The
// menu removes it just before the game scene takes over.
#include <glm/glm.hpp>
#include <string>

#include "platform/objects/Component.h"
#include "platform/objects/Ref.h"
#include "platform/services/Color.h"

namespace platform {
class CanvasGroup;
class Text;
}  // namespace platform

class NavigationScript : public platform::Component {
 public:
  // Tab icon pictures: the plain one marks a tab at rest, the Alt one the focused tab.
  std::string Shop, ShopAlt, Home, HomeAlt, Skins, SkinsAlt;
  // The icon objects; each parent carries the tab's background image.
  platform::Ref<platform::GameObject> ShopGO, HomeGO, SkinsGO;
  platform::Ref<platform::Text> balanceDisplay;

  glm::vec3 adjustedSize{1.2f, 1.2f, 1.2f};
  platform::Color baseColor{0.16f, 0.17f, 0.17f, 1};
  platform::Color highlightColor{0.23f, 0.25f, 0.3f, 1};

  // The current bar; reads as none once that bar is removed.
  static inline platform::Ref<NavigationScript> navScript;
  static void ResetStatics() { navScript.reset(); }

  void Awake() override;
  void Start() override;

  // Shows (true) or hides (false) the whole bar; a hidden bar stays hidden across scene loads.
  void UpdateNavBar(bool state);
  // Removes the bar, and with it every sequence that runs on it.
  void Suicide();
  // Shows the saved balance.
  void UpdateBalanceDisplay();
  // Fades the bar's fade group from `start` to `end` over 1 s.
  void FadeNavbar(float start, float end);
  // The tabs do nothing any more: play has been pressed and the bar is on its way out. Without
  // this a tab pressed in that second would leave for another screen with the bar faded to
  // nothing and the menu's colours frozen.
  void LockTabs();
  // The bar is taking the player to another screen: a tab's sequence is under way, or play has
  // been pressed. Whatever would leave the screen too, or change it as it goes, waits for the next
  // screen: a second tab, play after a tab, a chest bought after a tab.
  bool IsLeaving() const { return tabsLocked_ || tabUnderWay_; }
  void ChangeNavFocus(int index);
  void ResetScaleAndColor();

  // The three tabs.
  void StartPlaying();
  void OpenSkins();
  void OpenShop();

  // Focus indices.
  static constexpr int kHome = 0, kShop = 1, kSkinsTab = 2;

 private:
  platform::Ref<platform::CanvasGroup> navbarCanv;
  bool tabsLocked_ = false;
  bool tabUnderWay_ = false;

  platform::Routine FadeNavbarTransition(float start, float end);
  platform::Routine MenuTransitions(int id);
  platform::Routine SkinsTransitions(int id);
  platform::Routine ShopMenuTransition(int id);
  void StartFrom(const char* first, const char* second, platform::Routine (NavigationScript::*sequence)(int));
  platform::Routine TabSequence(void (*fadeScreenLeft)(platform::Component& runner), int focus,
                                std::string scene);
};
