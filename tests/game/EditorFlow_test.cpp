// The editor among the other scenes: in from the menu's corner control and back by the back key;
// the play control tries the draft in the real game scene, whose "Edit" leads back to the level
// as it was left; and a level opened from a link leads to the editor with a copy of its own.
#include <gtest/gtest.h>

#include "Scripts/ColDetector.h"
#include "Scripts/LevelEditor.h"
#include "Scripts/NavigationScript.h"
#include "scenes/ShareCode.h"
#include "tests/game/FlowHarness.h"

namespace {

// Holds the key down for exactly one frame and runs a second with it up, so the press is a
// complete one and a later call starts from a released key.
void PressBack(FlowHarness& app) {
  app.SetBack(true);
  app.Step();
  app.SetBack(false);
  app.Step();
}

TEST(EditorFlow, InFromTheMenusCornerAndBackByTheBackKey) {
  FlowHarness app;
  app.Open();
  app.Wait(0.6);  // the menu's opening cover
  ASSERT_TRUE(app.Interactable("OpenEditor"));
  app.Tap("OpenEditor");
  EXPECT_EQ(app.scene(), "MMenu") << "the menu fades out first";
  app.StepUntilScene("Editor");
  ASSERT_EQ(app.scene(), "Editor");
  EXPECT_EQ(NavigationScript::navScript.get(), nullptr) << "the bar stays with the menu";
  ASSERT_NE(LevelEditor::instance.get(), nullptr);
  EXPECT_EQ(LevelEditor::instance->draft()->Count("Finish"), 1) << "a new level to start from";

  PressBack(app);
  app.StepUntilScene("MMenu");
  ASSERT_EQ(app.scene(), "MMenu");
  app.Wait(0.6);
  EXPECT_NE(NavigationScript::navScript.get(), nullptr) << "the menu has its bar again";
  EXPECT_TRUE(app.Interactable("playBtn"));
}

TEST(EditorFlow, PlayTriesTheDraftInTheGameAndEditLeadsBackToItAsItWasLeft) {
  FlowHarness app;
  app.Open("Editor");
  app.Step(2);
  // This pointer is used again after two scene changes, both to compare and to read through, so
  // the draft has to outlive the scene it was taken from.
  LevelDraft* draft = LevelEditor::instance->draft();
  ASSERT_EQ(draft->Place("Block", {1, 1, 0}), DraftRefusal::None);
  ASSERT_EQ(draft->SetStock(DraftStock::Forklifts, 3), DraftRefusal::None);
  // A copy by value, because the draft itself stays live and is compared with this later.
  const std::vector<DraftPiece> made = draft->pieces();
  app.Step(2);
  app.Tap("Play");
  app.StepUntilScene("SampleScene");
  ASSERT_EQ(app.scene(), "SampleScene");
  ColDetector& level = *ColDetector::colDetector;
  EXPECT_TRUE(level.openedLevel != nullptr);
  EXPECT_EQ(level.cubesPositions3D.size(), made.size());
  // The stock set on the draft has to arrive in the slot the game keeps for an opened level.
  EXPECT_EQ(level.availableForklifts[ColDetector::kOpenedLevelSlot], 3);

  app.Wait(3.2);  // the game's opening
  ASSERT_TRUE(app.Click("pauseButton"));
  app.Wait(1);
  ASSERT_TRUE(app.Find("EditLevel") != nullptr);
  // The end screen has an EditLevel too, so the full path picks the one in the pause menu.
  app.Tap("/Canvas/pauseMenu/pauseMenuCircle/EditLevel");
  app.StepUntilScene("Editor");
  ASSERT_EQ(app.scene(), "Editor");
  app.Step();
  EXPECT_EQ(LevelEditor::instance->draft(), draft) << "the same draft, its history with it";
  EXPECT_EQ(draft->pieces(), made);
  EXPECT_TRUE(draft->CanUndo());
}

TEST(EditorFlow, FinishingATriedLevelSaysItIsYoursAndCanGoBackToTheEditor) {
  FlowHarness app;
  app.Open("Editor");
  app.Step(2);
  app.Tap("Play");
  app.StepUntilScene("SampleScene");
  app.Wait(3.2);
  // Read before the first roll, so the comparison after the finish shows whether the tried level
  // moved it.
  const int progress = app.store().GetInt("currentLevel");
  // The starter: three rolls to the right.
  for (int i = 0; i < 3; ++i) {
    // Each swipe goes 160 pixels to the right, from x 540 to 700, with each phase in a frame of
    // its own. No Step follows the Ended touch: the first frame of the wait delivers it, and the
    // rest gives the roll time to end before the next swipe.
    auto& touches = app.engine().input().touches;
    touches.push_back({0, {540, 1170}, platform::TouchPhase::Began});
    app.Step();
    touches.push_back({0, {700, 1170}, platform::TouchPhase::Moved});
    app.Step();
    touches.push_back({0, {700, 1170}, platform::TouchPhase::Ended});
    app.Wait(0.6);
  }
  app.Wait(2.5);
  ASSERT_TRUE(app.Active("gameEndAnim"));
  EXPECT_EQ(app.Text("/Canvas/gameEndAnim/Subtitle"), "You have finished your level.");
  EXPECT_EQ(app.store().GetInt("currentLevel"), progress) << "a tried level is no progress";
  app.Wait(1.2);
  app.Tap("/Canvas/gameEndAnim/EditLevel");
  app.StepUntilScene("Editor");
  EXPECT_EQ(app.scene(), "Editor");
}

TEST(EditorFlow, ALevelOpenedFromALinkIsEditedAsACopyKeptAsANewLevel) {
  // This test drives an engine of its own, and statics such as LevelEditor::instance are shared by
  // the whole process, so they are reset here and again at the end.
  ResetGameStatics();
  platform::Engine engine;
  LevelFile shared;
  shared.rotators = 0;
  shared.forklifts = 1;
  // The Hollow at 1 0 0 is the telltale: the starter has a plain block there, so finding it in the
  // editor proves the linked level was loaded.
  shared.pieces = {{"SpawnPoint", {0, 0, 0}}, {"Hollow", {1, 0, 0}}, {"Finish", {1, 0, 1}}};
  std::string code, error;
  ASSERT_TRUE(EncodeShareCode(shared, "shared", code, error)) << error;
  GameOptions options;
  // The link has to be in the options before the scenes are registered with them.
  options.openCode = "https://example.org/dimroll/#level=" + code;
  ASSERT_TRUE(RegisterGameScenes(engine, options, error)) << error;
  engine.OpenScene("SampleScene");
  // Runs frames of a fixed 1/60 second, so step(1) is about 60 frames however fast the machine is.
  auto step = [&engine](double seconds) {
    for (double t = 0; t < seconds; t += 1.0 / 60) engine.Frame(1.0f / 60);
  };
  step(3.2);
  auto& ui = engine.System<platform::UiSystem>();
  ASSERT_TRUE(ui.QueueClick(engine.Find("pauseButton")).ok);
  step(1);
  ASSERT_TRUE(ui.QueueClick(engine.Find("/Canvas/pauseMenu/pauseMenuCircle/EditLevel")).ok);
  // Long enough for the queued click to be handled and for the change of scene.
  step(2.5);
  ASSERT_EQ(engine.ActiveSceneName(), "Editor");
  LevelEditor& editor = *LevelEditor::instance;
  ASSERT_EQ(editor.draft()->pieces().size(), 3u);
  EXPECT_EQ(editor.draft()->At({1, 0, 0})->name, "Hollow");
  EXPECT_EQ(editor.draft()->stock(DraftStock::Forklifts), 1);
  EXPECT_EQ(editor.session->levelId, -1) << "not one of the player's levels until it is changed";
  // Loading the copy must not count as an edit that can be undone.
  EXPECT_FALSE(editor.draft()->CanUndo());
  // The first real change; the level is kept during the frames that follow, not by this call.
  editor.draft()->Place("Block", {2, 0, 1});
  step(1.5);
  EXPECT_GE(editor.session->levelId, 1) << "changed: kept as a level of the player's";
  // The copy gets a numbered name, not the "shared" it was encoded with.
  EXPECT_EQ(editor.session->name, "Level 1");
  ResetGameStatics();
}

}  // namespace
