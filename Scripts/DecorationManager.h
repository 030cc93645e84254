#pragma once
// Dresses the scene as a forest or as a desert, by a coin toss each time the scene starts.
#include "platform/objects/Component.h"
#include "platform/objects/Ref.h"

class DecorationManager : public platform::Component {
 public:
  platform::Ref<platform::GameObject> forest, desert;

  static inline platform::Ref<DecorationManager> decorationManager;
  static void ResetStatics() { decorationManager.reset(); }

  void Awake() override { decorationManager = this; }
  void Start() override { CheckLvl(); }
  void CheckLvl();
};
