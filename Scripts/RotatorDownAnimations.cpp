/*
 * Reuses one object for every flash: Start registers it and switches it off, PlayAnimation wakes
 * it at the given place, and Flash grows and fades it, then switches it off again.
 */
#include "Scripts/RotatorDownAnimations.h"

#include "Scripts/CubeMovement.h"
#include "platform/media/AudioSource.h"
#include "platform/objects/Engine.h"
#include "platform/render/Material.h"

using namespace platform;

void RotatorDownAnimations::Start() {
  sfx = gameObject()->GetComponent<AudioSource>();
  scriptInstance = this;
  gameObject()->SetActive(false);
}

void RotatorDownAnimations::PlayAnimation(glm::vec3 pos) {
  gameObject()->SetActive(true);
  transform().SetPosition(glm::vec3(pos.x, pos.y - 0.49f, pos.z));
  sfxOn = CubeMovement::sfxOn;
  if (sfxOn && sfx) sfx->Play();
  StartCoroutine(Flash());
}

Routine RotatorDownAnimations::Flash() {
  const float fadeLength = 0.2f;
  float elapsed = 0;
  do {
    elapsed += Time::deltaTime();
    transform().SetLocalScale(transform().localScale() + glm::vec3(0.07f));  // per frame, on purpose
    if (mat) mat->color = Color{1, 1, 1, 1 - glm::clamp(elapsed / fadeLength, 0.0f, 1.0f)};
    co_await WaitFrame();
  } while (elapsed < fadeLength);
  // Growth is added to the current scale, so without this reset the next flash would start at the
  // size this one reached.
  transform().SetLocalScale(glm::vec3(1));
  gameObject()->SetActive(false);
}
