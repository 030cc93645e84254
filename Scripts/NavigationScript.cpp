#include "Scripts/NavigationScript.h"

#include "Scripts/CoinCounter.h"
#include "Scripts/FrameStepped.h"
#include "Scripts/ShopSystem.h"
#include "Scripts/SkinsManagement.h"
#include "Scripts/Transitions.h"
#include "platform/objects/Engine.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

using namespace platform;

namespace {
// How long a tab's fade of the screen it leaves lasts, and the wait before the next screen loads.
constexpr float kTabFade = 0.4f;

void SetPicture(const Ref<GameObject>& icon, const std::string& picture) {
  if (!icon) return;
  if (Image* image = icon->GetComponent<Image>()) image->sprite = picture;
}

// The tab's background is the image of the icon's parent.
void SetTabColor(const Ref<GameObject>& icon, Color color) {
  if (!icon || !icon->parent()) return;
  if (Image* image = icon->parent()->GetComponent<Image>()) image->color = color;
}

CanvasGroup* FadeGroupOfFirstChild(GameObject& bar) {
  return bar.childCount() > 0 ? bar.child(0)->GetComponent<CanvasGroup>() : nullptr;
}
}  // namespace

void NavigationScript::Awake() {
  navScript = this;
  Engine::Current().DontDestroyOnLoad(gameObject());
}

void NavigationScript::Start() {
  navbarCanv = FadeGroupOfFirstChild(*gameObject());
  ChangeNavFocus(kHome);
  UpdateBalanceDisplay();
}

void NavigationScript::UpdateNavBar(bool state) { gameObject()->SetActive(state); }

void NavigationScript::Suicide() { Destroy(gameObject()); }

void NavigationScript::UpdateBalanceDisplay() {
  Engine& engine = Engine::Current();
  const int balance = engine.store().GetInt("balance");
  // Counted up to a gain where the label counts; shown as it is otherwise.
  if (CoinCounter* counter =
          balanceDisplay ? balanceDisplay->gameObject()->GetComponent<CoinCounter>() : nullptr)
    counter->Show(balance);
  else if (balanceDisplay)
    balanceDisplay->text = std::to_string(balance);
  engine.log().Write("Balance update called!");
}

void NavigationScript::FadeNavbar(float start, float end) {
  // Fetched again: this can come before the bar's own start-up (the menu's return from the game
  // calls it on the bar it has just created).
  navbarCanv = FadeGroupOfFirstChild(*gameObject());
  StartCoroutine(FadeNavbarTransition(start, end));
}

void NavigationScript::LockTabs() { tabsLocked_ = true; }

Routine NavigationScript::FadeNavbarTransition(float start, float end) {
  const Ref<CanvasGroup> group = navbarCanv;
  return FrameStepped(start, end, 1, [group](float alpha) {
    if (!group) return false;
    group->alpha = alpha;
    return true;
  });
}

void NavigationScript::ChangeNavFocus(int index) {
  Engine::Current().store().SetInt("wasPlaying", 0);
  ResetScaleAndColor();
  SetPicture(ShopGO, index == kShop ? ShopAlt : Shop);
  SetPicture(HomeGO, index == kHome ? HomeAlt : Home);
  SetPicture(SkinsGO, index == kSkinsTab ? SkinsAlt : Skins);
  const Ref<GameObject>& focused = index == kShop ? ShopGO : index == kSkinsTab ? SkinsGO : HomeGO;
  if (focused) focused->transform().SetLocalScale(adjustedSize);
  SetTabColor(focused, highlightColor);
}

void NavigationScript::ResetScaleAndColor() {
  for (const Ref<GameObject>* icon : {&ShopGO, &HomeGO, &SkinsGO})
    if (*icon) (*icon)->transform().SetLocalScale({1, 1, 1});
  for (const Ref<GameObject>* icon : {&ShopGO, &HomeGO, &SkinsGO}) SetTabColor(*icon, baseColor);
}

// --- the tabs ----------------------------------------------------------------------------------

// A tab acts only from the two other screens: `id` 0 from the first, 1 from the second. The tab of
// the screen shown does nothing, and so does every tab once one is under way: the first tab
// pressed decides, even when two fingers lift in one frame, so the screen is left once and the
// focus shows where the player is going.
void NavigationScript::StartFrom(const char* first, const char* second,
                                 Routine (NavigationScript::*sequence)(int)) {
  if (IsLeaving()) return;
  const std::string scene = SceneManager::ActiveSceneName();
  if (scene == first)
    StartCoroutine((this->*sequence)(0));
  else if (scene == second)
    StartCoroutine((this->*sequence)(1));
}

void NavigationScript::StartPlaying() { StartFrom("Shop", "Skins", &NavigationScript::MenuTransitions); }
void NavigationScript::OpenSkins() { StartFrom("MMenu", "Shop", &NavigationScript::SkinsTransitions); }
void NavigationScript::OpenShop() { StartFrom("MMenu", "Skins", &NavigationScript::ShopMenuTransition); }

// The fades of the screen being left. They run on the bar, so that they, and the sequence that
// waits for them, outlive that screen; each ends quietly once its screen is gone.
namespace {
void FadeMenu(Component& runner) {
  if (Transitions::inst) runner.StartCoroutine(Transitions::inst->FadeBackground(0, 1));
}
void FadeShop(Component& runner) {
  if (ShopSystem::shopSystem) runner.StartCoroutine(ShopSystem::shopSystem->FadeShopLayout(1, 0));
}
void FadeSkins(Component& runner) {
  if (SkinsManagement::instance) runner.StartCoroutine(SkinsManagement::instance->FadeBG(0, 1));
}
}  // namespace

// Each tab sequence: the screen being left starts fading, the target tab is focused during the
// fade, and the target screen replaces the current one as the fade completes.
Routine NavigationScript::TabSequence(void (*fadeScreenLeft)(Component& runner), int focus,
                                      std::string scene) {
  tabUnderWay_ = true;
  fadeScreenLeft(*this);
  ChangeNavFocus(focus);
  co_await WaitSeconds(kTabFade);
  SceneManager::LoadScene(scene);
  // The next screen replaces this one at the end of the frame, before any other tap is read.
  tabUnderWay_ = false;
}

Routine NavigationScript::MenuTransitions(int id) {
  return TabSequence(id == 0 ? FadeShop : FadeSkins, kHome, "MMenu");
}

Routine NavigationScript::SkinsTransitions(int id) {
  return TabSequence(id == 0 ? FadeMenu : FadeShop, kSkinsTab, "Skins");
}

Routine NavigationScript::ShopMenuTransition(int id) {
  return TabSequence(id == 0 ? FadeMenu : FadeSkins, kShop, "Shop");
}
