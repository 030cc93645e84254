#pragma once
// The view key's face reads the view a press leads to: "2D" in 3D, "3D" in a flat view. The view
// switch keeps its own label, which reads the view shown now and which it toggles by its text
// (CameraManagement::perspectiveDisplay); that label is not drawn, and this face follows it.
#include "platform/objects/Component.h"
#include "platform/objects/Ref.h"

namespace platform {
class Text;
}

class ViewKeyFace : public platform::Component {
 public:
  platform::Ref<platform::Text> perspectiveDisplay;  // the view shown now
  platform::Ref<platform::Text> face;                // what the key offers

  void Update() override;
};
