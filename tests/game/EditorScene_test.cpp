// The editor as a player's fingers meet it: pieces put against the faces they tap and removed,
// the selection, undo and redo from their controls, drags that turn the view and never build,
// the stocks, and the verdict line after every change.
#include <gtest/gtest.h>

#include "Scripts/EditorCamera.h"
#include "Scripts/EditorVerdict.h"
#include "Scripts/LevelEditor.h"
#include "tests/game/FlowHarness.h"

using platform::TouchPhase;

namespace {

class EditorScene : public ::testing::Test {
 protected:
  void SetUp() override {
    app_.Open("Editor");
    app_.Step(2);
  }

  LevelEditor& editor() { return *LevelEditor::instance; }
  LevelDraft& draft() { return *editor().draft(); }

  // Where the main camera shows a point of the world, in pixels from the lower left.
  glm::vec2 OnScreen(glm::vec3 world) {
    const platform::Camera& camera = app_.MainCamera();
    const float width = float(app_.engine().input().screenWidth),
                height = float(app_.engine().input().screenHeight);
    const glm::vec4 clip =
        camera.ProjectionMatrix(width / height) * camera.ViewMatrix() * glm::vec4(world, 1);
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return {(ndc.x * 0.5f + 0.5f) * width, (ndc.y * 0.5f + 0.5f) * height};
  }
  void Finger(glm::vec2 down, glm::vec2 up, int frames = 1) {
    auto& touches = app_.engine().input().touches;
    touches.push_back({0, down, TouchPhase::Began});
    app_.Step();
    for (int i = 1; i <= frames; ++i) {
      touches.push_back({0, down + (up - down) * (float(i) / float(frames)),
                         i == frames ? TouchPhase::Ended : TouchPhase::Moved});
      app_.Step();
    }
  }
  // A tap on the middle of a face of the piece in `cell`.
  void TapFace(glm::ivec3 cell, glm::ivec3 normal) {
    const glm::vec2 at = OnScreen(glm::vec3(cell) + glm::vec3(normal) * 0.5f);
    Finger(at, at);
  }
  // Waits for the verdict on the level as it stands.
  const LevelVerdict& Verdict() {
    for (int i = 0; i < 600 && !EditorVerdict::instance->verdict().complete; ++i) app_.Step();
    app_.Step();
    return EditorVerdict::instance->verdict();
  }
  std::string VerdictLine() { return app_.Text("verdictTitle"); }

  FlowHarness app_;
};

TEST_F(EditorScene, EachPieceKindIsPutAgainstTheTappedFaceAndDeletedAgain) {
  struct Case {
    int tool;
    const char* piece;
  };
  for (const Case& c : {Case{1, "Block"}, Case{2, "Hollow"}, Case{3, "Rotator"},
                        Case{4, "RotatorCollectible"}, Case{6, "Finish"}}) {
    const std::vector<DraftPiece> before = draft().pieces();
    app_.Tap("ChooseTool" + std::to_string(c.tool));
    ASSERT_EQ(editor().tool, static_cast<EditorTool>(c.tool));
    TapFace({1, 0, 0}, {0, 1, 0});  // the top of the starter's first path block
    ASSERT_NE(draft().At({1, 1, 0}), nullptr) << c.piece;
    EXPECT_EQ(draft().At({1, 1, 0})->name, c.piece);
    EXPECT_EQ(editor().selected, glm::ivec3(1, 1, 0)) << "the new piece is the one selected";
    ASSERT_TRUE(app_.Interactable("DeleteSelected"));
    app_.Tap("DeleteSelected");
    EXPECT_EQ(draft().pieces(), before) << c.piece;
    EXPECT_FALSE(app_.Interactable("DeleteSelected")) << "nothing selected: nothing to delete";
  }
  // Against a face that looks at the camera, and on the floor beside the level.
  app_.Tap("ChooseTool1");
  TapFace({3, 0, 0}, {0, 0, -1});  // the face towards the camera
  EXPECT_NE(draft().At({3, 0, -1}), nullptr);
  const glm::vec2 floor = OnScreen({1, -0.5f, -3});
  Finger(floor, floor);
  EXPECT_NE(draft().At({1, 0, -3}), nullptr);
}

TEST_F(EditorScene, TheStartMovesAndTheVerdictSaysWhatALevelWithoutOneLacks) {
  app_.Tap("ChooseTool5");
  TapFace({2, 0, 0}, {0, 0, -1});
  ASSERT_NE(draft().At({2, 0, -1}), nullptr);
  EXPECT_EQ(draft().At({2, 0, -1})->name, "SpawnPoint");
  EXPECT_EQ(draft().At({0, 0, 0})->name, "Block") << "the old start stays as ground";
  EXPECT_EQ(draft().Count("SpawnPoint"), 1);
  app_.Tap("DeleteSelected");
  EXPECT_EQ(Verdict().kind, LevelVerdict::Kind::Invalid);
  EXPECT_EQ(VerdictLine(), "no SpawnPoint: the cube would have nowhere to start");
  EXPECT_FALSE(app_.Interactable("Play")) << "nothing to play";
  app_.Tap("Undo");
  EXPECT_EQ(Verdict().kind, LevelVerdict::Kind::Solvable);
  EXPECT_TRUE(app_.Interactable("Play"));
}

TEST_F(EditorScene, TheSelectionToolSelectsWhatItTapsAndTheFloorLetsGo) {
  app_.Tap("ChooseTool0");
  const std::size_t pieces = draft().pieces().size();
  TapFace({2, 0, 0}, {0, 1, 0});
  EXPECT_EQ(editor().selected, glm::ivec3(2, 0, 0));
  EXPECT_EQ(draft().pieces().size(), pieces) << "selecting builds nothing";
  EXPECT_TRUE(app_.Find("Selection")->activeSelf());
  const glm::vec2 floor = OnScreen({1, -0.5f, -2});
  Finger(floor, floor);
  EXPECT_FALSE(editor().selected.has_value());
  EXPECT_FALSE(app_.Find("Selection")->activeSelf());
}

TEST_F(EditorScene, UndoAndRedoFromTheirControlsAndTheyAreUsableOnlyWhenTheyCanAct) {
  const std::vector<DraftPiece> start = draft().pieces();
  EXPECT_FALSE(app_.Interactable("Undo"));
  EXPECT_FALSE(app_.Interactable("Redo"));
  TapFace({1, 0, 0}, {0, 1, 0});
  TapFace({1, 1, 0}, {0, 1, 0});
  app_.Tap("MoreForklifts");
  const std::vector<DraftPiece> built = draft().pieces();
  ASSERT_EQ(built.size(), start.size() + 2);
  EXPECT_EQ(app_.Text("ForkliftsStock"), "1");
  for (int i = 0; i < 3; ++i) app_.Tap("Undo");
  EXPECT_EQ(draft().pieces(), start);
  EXPECT_EQ(app_.Text("ForkliftsStock"), "0");
  EXPECT_FALSE(app_.Interactable("Undo"));
  for (int i = 0; i < 3; ++i) app_.Tap("Redo");
  EXPECT_EQ(draft().pieces(), built);
  EXPECT_EQ(draft().stock(DraftStock::Forklifts), 1);
  EXPECT_FALSE(app_.Interactable("Redo"));
  EXPECT_FALSE(app_.Interactable("LessRotators")) << "no stock below 0";
}

TEST_F(EditorScene, DragsTurnTheViewAndTapsOnTheControlsNeverBuild) {
  const std::size_t pieces = draft().pieces().size();
  const float yaw = LevelEditor::instance->view->yaw;
  const glm::vec2 start = OnScreen({1, 0.5f, 0});
  Finger(start, start + glm::vec2(300, 0), 6);
  EXPECT_NE(LevelEditor::instance->view->yaw, yaw);
  EXPECT_EQ(draft().pieces().size(), pieces) << "a drag ending on a piece builds nothing";
  // Two fingers spread apart pull the view in.
  const float distance = LevelEditor::instance->view->distance;
  auto& touches = app_.engine().input().touches;
  touches.push_back({0, {400, 1400}, TouchPhase::Began});
  touches.push_back({1, {600, 1400}, TouchPhase::Began});
  app_.Step();
  touches.push_back({0, {300, 1400}, TouchPhase::Moved});
  touches.push_back({1, {700, 1400}, TouchPhase::Moved});
  app_.Step();
  touches.push_back({0, {300, 1400}, TouchPhase::Ended});
  touches.push_back({1, {700, 1400}, TouchPhase::Ended});
  app_.Step();
  EXPECT_LT(LevelEditor::instance->view->distance, distance);
  EXPECT_EQ(draft().pieces().size(), pieces);
  app_.Tap("ChooseTool2");  // a palette tap over the level's floor
  EXPECT_EQ(draft().pieces().size(), pieces);
}

TEST_F(EditorScene, ARefusedPlacementSaysWhyForAMoment) {
  // Seventeen pick-ups in a column above the finish: the last is one too many.
  app_.Tap("ChooseTool4");
  for (int y = 1; y <= 16; ++y) ASSERT_EQ(draft().Place("RotatorCollectible", {3, y, 0}), DraftRefusal::None);
  app_.Step();
  EXPECT_EQ(app_.Text("/Canvas/SafeFrame/editPanel/ChooseTool4/count"), "16/16");
  TapFace({2, 0, 0}, {0, 1, 0});
  EXPECT_EQ(draft().At({2, 1, 0}), nullptr);
  EXPECT_EQ(app_.Text("notice"), "At most 16 pick-ups");
  EXPECT_TRUE(app_.Find("noticePill")->activeSelf());
  app_.Wait(3);
  EXPECT_FALSE(app_.Find("noticePill")->activeSelf());
}

TEST_F(EditorScene, TheVerdictLineFollowsEveryChange) {
  EXPECT_EQ(Verdict().kind, LevelVerdict::Kind::Solvable);
  EXPECT_EQ(VerdictLine(), "solvable in 3 moves");
  EXPECT_EQ(app_.Text("verdictDetail"), "needs no special idea");
  // Take away the middle of the path: nothing carries the cube over the gap.
  app_.Tap("ChooseTool0");
  TapFace({2, 0, 0}, {0, 1, 0});
  app_.Tap("DeleteSelected");
  EXPECT_EQ(Verdict().kind, LevelVerdict::Kind::NoWay);
  EXPECT_EQ(VerdictLine(), "no way to the finish");
  app_.Tap("Undo");
  EXPECT_EQ(Verdict().moves, 3);
  EXPECT_EQ(VerdictLine(), "solvable in 3 moves");
}

}  // namespace
