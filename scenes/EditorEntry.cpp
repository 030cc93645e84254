#include "scenes/EditorEntry.h"

#include "Scripts/NavigationScript.h"
#include "Scripts/Transitions.h"
#include "platform/objects/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/SceneKit.h"

using namespace platform;

namespace {

// As long as the menu's cover takes to fade in before the shop or the skins screen.
constexpr float kFadeSeconds = 0.4f;

Routine LeaveForEditor() {
  co_await WaitSeconds(kFadeSeconds);
  if (NavigationScript::navScript) NavigationScript::navScript->Suicide();
  SceneManager::LoadScene("Editor");
}

void OpenEditor() {
  Transitions* menu = Transitions::inst.get();
  NavigationScript* bar = NavigationScript::navScript.get();
  // A tab or play already under way has the menu on its way out.
  if (!menu || (bar && bar->IsLeaving())) return;
  if (menu->mainCanv && !menu->mainCanv->interactable) return;
  if (bar) {
    bar->LockTabs();
    bar->FadeNavbar(1, 0);
  }
  // The level selection takes no more taps (play would start the game under the fade).
  if (menu->mainCanv) menu->mainCanv->interactable = false;
  menu->StartCoroutine(menu->FadeBackground(0, 1));
  menu->StartCoroutine(LeaveForEditor());
}

}  // namespace

void AddEditorEntry(GameObject* menuFrame) {
  Button* open =
      kit::MakeButton(menuFrame, "OpenEditor", {0, 1}, {110, -110}, {150, 150}, "", OpenEditor, "circle");
  open->gameObject()->GetComponent<Image>()->color = Color{1, 1, 1, 0.85f};
  kit::AddText(kit::MakeFill(open->gameObject(), "Text"), "\u270E", 70, Color{0.12f, 0.14f, 0.18f, 1});
}
