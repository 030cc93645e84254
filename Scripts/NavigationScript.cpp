#include "Scripts/NavigationScript.h"

using namespace platform;

void NavigationScript::Awake() { navScript = this; }
void NavigationScript::Start() {}
void NavigationScript::UpdateNavBar(bool) {}
void NavigationScript::Suicide() {}
void NavigationScript::UpdateBalanceDisplay() {}
void NavigationScript::FadeNavbar(float, float) {}
void NavigationScript::ChangeNavFocus(int) {}
void NavigationScript::ResetScaleAndColor() {}
void NavigationScript::StartPlaying() {}
void NavigationScript::OpenSkins() {}
void NavigationScript::OpenShop() {}
Routine NavigationScript::FadeNavbarTransition(float, float) { co_return; }
Routine NavigationScript::MenuTransitions(int) { co_return; }
Routine NavigationScript::SkinsTransitions(int) { co_return; }
Routine NavigationScript::ShopMenuTransition(int) { co_return; }
