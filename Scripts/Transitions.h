#pragma once
// The menu's way into the game and back: the game scene is loaded in the background, held, from
// the moment the menu starts, so that play begins right after a one-second transition; the
// return from the game plays that transition backwards. Also owns the menu's full-screen cover,
// which the navigation bar fades in when it leaves the menu for the shop or the skins screen.
#include <memory>

#include "platform/objects/Component.h"
#include "platform/objects/Ref.h"
#include "platform/objects/Scene.h"

namespace platform {
class CanvasGroup;
class Material;
}  // namespace platform

class Transitions : public platform::Component {
 public:
  platform::Ref<platform::CanvasGroup> mainCanv;        // the level selection and the play control
  std::shared_ptr<platform::Material> playerMat;        // the player cube's, shared with the game
  platform::Ref<platform::GameObject> backgroundImage;  // full-screen cover with a fade group

  // The current menu's transitions; reads as none once the menu scene is gone.
  static inline platform::Ref<Transitions> inst;
  static void ResetStatics() { inst.reset(); }

  void Awake() override { inst = this; }
  void Start() override;

  // The play control.
  void StartTransition();
  void ReverseTimeChain();

  // Timed sequences, for the caller to start. FadeBackground may run on another object's runner
  // (the navigation bar's): once the menu scene is gone it ends without touching anything.
  platform::Routine FadeBackground(float start, float end);
  platform::Routine FadeCanvas(float start, float end);
  platform::Routine TimeChain();
  platform::Routine CameraZoomOut(float start, float end);

  // The held background load of the game scene.
  const std::shared_ptr<platform::SceneLoad>& mainSceneLoader() const { return MainSceneLoader; }

 private:
  std::shared_ptr<platform::SceneLoad> MainSceneLoader;
};
