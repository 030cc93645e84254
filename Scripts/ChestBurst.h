#pragma once
// The opening effect of an opened-chest display: every time the display is shown, a white flash
// fades off the screen, the rays behind the prize swing out and keep turning, the prize pops up
// to full size, and the banner fades in.
#include <cstdint>

#include "platform/objects/Component.h"
#include "platform/objects/Ref.h"

namespace platform {
class CanvasGroup;
class Image;
}  // namespace platform

class ChestBurst : public platform::Component {
 public:
  platform::Ref<platform::GameObject> rays;     // 3D rays behind the prize
  platform::Ref<platform::Image> flash;         // full-screen white
  platform::Ref<platform::CanvasGroup> banner;  // the texts and the open chest
  platform::Ref<platform::GameObject> holder;   // where the prize stands

  void Update() override;

  // Seconds since the display was last shown.
  float shownFor() const { return time_; }

 private:
  std::uint64_t lastFrame_ = 0;
  float time_ = 0;
};
