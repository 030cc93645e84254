#pragma once
// The opening effect of an opened-chest display: every time the display is shown, the chest
// sound plays and the closed chest shakes harder and harder for a moment; then its lid springs
// open, a white flash fades off the screen, the rays behind the prize swing out and keep turning,
// the prize pops up to full size, and the banner fades in.
#include <cstdint>
#include <string>

#include "platform/objects/Component.h"
#include "platform/objects/Ref.h"

namespace platform {
class CanvasGroup;
class Image;
class RectTransform;
}  // namespace platform

class ChestBurst : public platform::Component {
 public:
  // How long the chest shakes before its lid opens and the prize shows.
  static constexpr float kBuildUp = 0.5f;

  platform::Ref<platform::GameObject> rays;     // 3D rays behind the prize
  platform::Ref<platform::Image> flash;         // full-screen white
  platform::Ref<platform::CanvasGroup> banner;  // the texts and the open chest
  platform::Ref<platform::GameObject> holder;   // where the prize stands
  platform::Ref<platform::Image> lid;           // the chest itself, where the prize will stand
  std::string closedPicture, openPicture;

  void Update() override;

  // Seconds since the display was last shown.
  float shownFor() const { return time_; }

 private:
  std::uint64_t lastFrame_ = 0;
  float time_ = 0;
  float lidX_ = 0;  // where the chest stands at rest
};
