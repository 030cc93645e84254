#pragma once
// Keeps the editor's controls in step with the level every frame: the palette shows the chosen
// tool and how many of each piece the level holds (against the format's limits), undo, redo and
// delete are usable only when they can act, the stocks show their counts, a refused edit says
// why for a moment, and the palette's block swatch wears the blocks' drifting colour.
#include <array>
#include <memory>

#include "Scripts/LevelEditor.h"
#include "platform/objects/Component.h"
#include "platform/objects/Ref.h"

namespace platform {
class Button;
class Image;
class Material;
class Text;
}  // namespace platform

class EditorControls : public platform::Component {
 public:
  platform::Ref<LevelEditor> editor;
  std::array<platform::Ref<platform::GameObject>, kEditorToolCount> toolRings;  // shown on the chosen tool
  std::array<platform::Ref<platform::Text>, kEditorToolCount> toolCounts;       // may be unset
  platform::Ref<platform::Button> undo, redo, remove;
  platform::Ref<platform::Text> rotatorStock, forkliftStock;
  platform::Ref<platform::Button> lessRotators, moreRotators, lessForklifts, moreForklifts;
  platform::Ref<platform::Text> notice;
  platform::Ref<platform::GameObject> noticePill;
  platform::Ref<platform::Text> levelName;
  platform::Ref<platform::Image> blockSwatch;
  std::shared_ptr<platform::Material> blockMaterial;

  void Update() override;
};
