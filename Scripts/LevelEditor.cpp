/*
 * Turns touches and button presses into edits of the session's draft and keeps the scene in step
 * with it. Update sends orbit and zoom to the camera and a tap to TapAt, which picks a cell and
 * places or selects a piece. Edits do not touch the shown pieces themselves: Update compares the
 * draft's revision with the one last shown and calls Rebuild, which renews the copy, the start
 * marker and the floor. The session carries the draft, tool and view from OnDestroy to the next
 * Start.
 */
#include "Scripts/LevelEditor.h"

#include <algorithm>

#include "Scripts/CellPicking.h"
#include "Scripts/EditorCamera.h"
#include "platform/objects/Engine.h"
#include "platform/objects/Rotation.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/UiSystem.h"

using namespace platform;

namespace {

constexpr float kNoticeSeconds = 2.5f;
// Cells of floor shown around the level, so there is room to build outwards.
constexpr int kFloorMargin = 3;
constexpr float kGridLineWidth = 0.04f;

}  // namespace

// These strings have to match the names LevelDraft compares, such as "SpawnPoint" for the start;
// the palette's words come from ToolLabel.
const char* ToolPieceName(EditorTool tool) {
  switch (tool) {
    case EditorTool::Select:
      return "";
    case EditorTool::Block:
      return "Block";
    case EditorTool::Hollow:
      return "Hollow";
    case EditorTool::Rotator:
      return "Rotator";
    case EditorTool::Pickup:
      return "RotatorCollectible";
    case EditorTool::Spawn:
      return "SpawnPoint";
    case EditorTool::Finish:
      return "Finish";
  }
  return "";
}

const char* ToolLabel(EditorTool tool) {
  switch (tool) {
    case EditorTool::Select:
      return "Select";
    case EditorTool::Block:
      return "Block";
    case EditorTool::Hollow:
      return "Hollow";
    case EditorTool::Rotator:
      return "Rotator";
    case EditorTool::Pickup:
      return "Pick-up";
    case EditorTool::Spawn:
      return "Start";
    case EditorTool::Finish:
      return "Finish";
  }
  return "";
}

void LevelEditor::Start() {
  if (!session) session = std::make_shared<EditorSession>();
  if (!session->draft) session->draft = std::make_shared<LevelDraft>();
  // A kept number outside the palette is pulled in: 9 becomes 6, Finish.
  tool = static_cast<EditorTool>(std::clamp(session->tool, 0, kEditorToolCount - 1));
  Rebuild();
  if (EditorCamera* camera = view.get()) {
    if (session->haveView) {
      camera->pivot = session->view.pivot;
      camera->yaw = session->view.yaw;
      camera->pitch = session->view.pitch;
      camera->distance = session->view.distance;
      camera->Place();
    } else {
      FrameLevel();
    }
  }
}

// The tool and view go into the session before KeepNow, so the shelf is handed them along with the
// draft.
void LevelEditor::OnDestroy() {
  if (!session) return;
  session->tool = static_cast<int>(tool);
  if (const EditorCamera* camera = view.get()) {
    session->view = {camera->pivot, camera->yaw, camera->pitch, camera->distance};
    session->haveView = true;
  }
  KeepNow();
}

// True also when nothing has changed or there is no shelf, so false means just a failed keeping.
bool LevelEditor::KeepNow() {
  if (!session || !session->Unsaved() || !shelf) return true;
  std::string error;
  if (shelf->Keep(*session, error)) return true;
  Notice(error);
  return false;
}

void LevelEditor::Update() {
  Engine& engine = Engine::Current();
  if (Input::GetKeyDown(Key::Back) && !(backTaken && backTaken())) {
    Leave();
    return;
  }
  if (noticeLeft > 0 && (noticeLeft -= Time::deltaTime()) <= 0) notice.clear();

  // A finger's travel that still taps: a little more than a finger's wobble on any screen.
  gestures_.set_tapSlop(std::max(12.0f, float(Screen::width()) * 0.025f));
  UiSystem& ui = engine.System<UiSystem>();
  const GestureFrame frame =
      gestures_.Read(Input::touches(), [&ui](glm::vec2 pixel) { return ui.HitTest(pixel) != nullptr; });
  if (EditorCamera* camera = view.get()) {
    if (frame.orbit != glm::vec2(0)) camera->Orbit(frame.orbit, Screen::width());
    if (frame.zoom != 1) camera->Zoom(frame.zoom);
  }
  if (frame.tap) TapAt(*frame.tap);

  LevelDraft* draft = this->draft();
  // Checked after the tap, so a piece just placed is built in the same frame; undo, redo and
  // deletions are caught by the same comparison.
  if (draft && draft->revision() != shownRevision_) Rebuild();
  if (GameObject* marker = selection.get()) {
    const bool show = selected && draft && draft->At(*selected);
    if (show) marker->transform().SetPosition(glm::vec3(*selected));
    if (marker->activeSelf() != show) marker->SetActive(show);
  }
  // A level being changed is kept a moment after the change, not at every tap.
  if (session && session->Unsaved()) {
    // The countdown is not restarted by further edits, so a level under steady change is kept
    // about once a second; after a failure the next try waits ten.
    if ((keepIn_ -= Time::deltaTime()) <= 0) keepIn_ = KeepNow() ? kKeepEvery : kKeepAgainAfterFailure;
  } else {
    keepIn_ = kKeepEvery;
  }
}

void LevelEditor::Leave() {
  if (leaving_) return;
  leaving_ = true;
  KeepNow();
  SceneManager::LoadScene("MMenu");
}

void LevelEditor::ChooseTool(EditorTool chosen) {
  tool = chosen;
  Notice("");
}

void LevelEditor::Undo() {
  // The notice is cleared only when there was something to undo.
  if (LevelDraft* draft = this->draft(); draft && draft->Undo()) Notice("");
}

void LevelEditor::Redo() {
  if (LevelDraft* draft = this->draft(); draft && draft->Redo()) Notice("");
}

void LevelEditor::DeleteSelected() {
  LevelDraft* draft = this->draft();
  if (!draft || !selected) return;
  Notice(RefusalText(draft->Remove(*selected), draft->limits()));
  selected.reset();
}

void LevelEditor::ChangeStock(DraftStock which, int step) {
  LevelDraft* draft = this->draft();
  if (!draft) return;
  // The draft judges the range: with a stock of 9 and a limit of 9, a step of 1 asks for 10, is
  // refused and leaves 9.
  const DraftRefusal refusal = draft->SetStock(which, draft->stock(which) + step);
  if (refusal != DraftRefusal::Unchanged) Notice(RefusalText(refusal, draft->limits()));
}

void LevelEditor::TapAt(glm::vec2 pixel) {
  LevelDraft* draft = this->draft();
  if (!draft || !view) return;
  // The cube over the start is tapped as a piece: a tap on it means the start below it, or the
  // cell against it.
  std::vector<glm::ivec3> cells;
  cells.reserve(draft->pieces().size() + 1);
  for (const DraftPiece& piece : draft->pieces()) cells.push_back(piece.cell);
  const std::optional<glm::ivec3> cube = draft->CubeCell();
  if (cube) cells.push_back(*cube);
  const Ray ray = view->ScreenRay(pixel, Screen::width(), Screen::height());
  const std::optional<CellHit> hit = PickCell(ray, cells, FloorY(), draft->limits().reach);
  if (tool == EditorTool::Select || !hit) {
    selected.reset();
    // With the cube at (2, 1, 0), a tap on it selects the start at (2, 0, 0).
    if (hit && !hit->onFloor) selected = hit->cell == cube ? *cube - glm::ivec3(0, 1, 0) : hit->cell;
    Notice("");
    return;
  }
  // A tap on the top of (1, 0, 0), normal (0, 1, 0), aims at (1, 1, 0); a floor hit already names
  // the cell to fill.
  const glm::ivec3 target = hit->onFloor ? hit->cell : hit->cell + hit->normal;
  const DraftRefusal refusal = draft->Place(ToolPieceName(tool), target);
  Notice(RefusalText(refusal, draft->limits()));
  if (refusal == DraftRefusal::None) selected = target;
}

int LevelEditor::FloorY() const {
  const LevelDraft* draft = this->draft();
  if (!draft || draft->pieces().empty()) return 0;
  int lowest = draft->pieces().front().cell.y;
  for (const DraftPiece& piece : draft->pieces()) lowest = std::min(lowest, piece.cell.y);
  return lowest;
}

void LevelEditor::Extent(glm::ivec3& lo, glm::ivec3& hi) const {
  lo = hi = glm::ivec3(0);
  const LevelDraft* draft = this->draft();
  if (!draft || draft->pieces().empty()) return;
  // Started from a piece, not the origin: pieces from x 5 to 7 give 5 to 7, not 0 to 7.
  lo = hi = draft->pieces().front().cell;
  for (const DraftPiece& piece : draft->pieces()) {
    lo = glm::min(lo, piece.cell);
    hi = glm::max(hi, piece.cell);
  }
}

void LevelEditor::FrameLevel() {
  if (!view) return;
  glm::ivec3 lo, hi;
  Extent(lo, hi);
  view->Frame(glm::vec3(lo), glm::vec3(hi));
  view->Place();
}

void LevelEditor::ShowNewLevel() {
  // Dropped before Rebuild, which would keep the selection if the new level has a piece in the
  // same cell.
  selected.reset();
  Notice("");
  Rebuild();
  FrameLevel();
}

bool LevelEditor::RebuiltThisFrame() const { return rebuiltFrame_ == Engine::Current().frame(); }

void LevelEditor::Rebuild() {
  const LevelDraft* draft = this->draft();
  if (!draft) return;
  rebuiltFrame_ = Engine::Current().frame();
  // Noted before building, so a level that yields no template is not tried again every frame.
  shownRevision_ = draft->revision();
  if (GameObject* old = copy_.get()) Engine::Current().DestroyImmediate(old);
  copy_.reset();
  if (buildLevel) {
    const TemplateRef level = buildLevel(*draft);
    if (level) copy_ = Instantiate(level, glm::vec3(0), glm::quat(1, 0, 0, 0), levels.get());
  }
  // An undo or redo may have taken the selected piece away.
  if (selected && !draft->At(*selected)) selected.reset();
  if (GameObject* marker = startMarker.get()) {
    // The last start counts, as in the game.
    const DraftPiece* start = nullptr;
    for (const DraftPiece& piece : draft->pieces())
      if (piece.name == "SpawnPoint") start = &piece;
    if (start) marker->transform().SetPosition(glm::vec3(start->cell) + glm::vec3(0, 1, 0));
    marker->SetActive(start != nullptr);
  }
  BuildFloor();
}

void LevelEditor::BuildFloor() {
  GameObject* root = floor.get();
  if (!root || !gridMaterial) return;
  glm::ivec3 lo, hi;
  Extent(lo, hi);
  const int reach = draft()->limits().reach;
  // Pieces from x 0 to 4 give a floor from -3 to 7; the reach cuts it off where nothing could be
  // placed.
  lo = glm::max(lo - kFloorMargin, glm::ivec3(-reach));
  hi = glm::min(hi + kFloorMargin, glm::ivec3(reach));
  const int y = FloorY();
  // The lines depend just on x, z and the floor's height, so an edit that moves none of these
  // leaves the grid standing. The initial low corner of 1 over a high corner of 0 matches no real
  // extent, so the first call builds.
  if (lo.x == floorLo_.x && lo.z == floorLo_.z && hi.x == floorHi_.x && hi.z == floorHi_.z && y == floorY_)
    return;
  floorLo_ = lo;
  floorHi_ = hi;
  floorY_ = y;
  Engine& engine = Engine::Current();
  while (!root->children().empty()) engine.DestroyImmediate(root->children().back().get());
  // Lines along the cells' edges, just under the lowest layer's bottom faces.
  const float height = float(y) - 0.5f - 0.005f;
  const glm::quat flat = AngleAxis(90, glm::vec3(1, 0, 0));
  const float x0 = float(lo.x) - 0.5f, x1 = float(hi.x) + 0.5f, z0 = float(lo.z) - 0.5f,
              z1 = float(hi.z) + 0.5f;
  // One line more than cells: cells -3 to 7 give 12 lines, from -3.5 to 7.5.
  for (int i = lo.x; i <= hi.x + 1; ++i) {
    GameObject* line = engine.CreateObject("GridLine", root);
    line->transform().SetPosition({float(i) - 0.5f, height, (z0 + z1) * 0.5f});
    line->transform().SetRotation(flat);
    // Turned flat, the quad's y runs along z, so the length goes into the second scale.
    line->transform().SetLocalScale({kGridLineWidth, z1 - z0, 1});
    line->AddComponent<MeshRenderer>(gridMaterial, MeshKind::Quad)->castShadows = false;
  }
  for (int k = lo.z; k <= hi.z + 1; ++k) {
    GameObject* line = engine.CreateObject("GridLine", root);
    line->transform().SetPosition({(x0 + x1) * 0.5f, height, float(k) - 0.5f});
    line->transform().SetRotation(flat);
    line->transform().SetLocalScale({x1 - x0, kGridLineWidth, 1});
    line->AddComponent<MeshRenderer>(gridMaterial, MeshKind::Quad)->castShadows = false;
  }
}

// An empty text also zeroes the time, so Update's countdown leaves it alone.
void LevelEditor::Notice(const std::string& text) {
  notice = text;
  noticeLeft = text.empty() ? 0 : kNoticeSeconds;
}
