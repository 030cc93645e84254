// Sound sources: a play asks the backend for the clip and is counted; a source that cannot play
// asks for nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/media/AudioSource.h"
#include "platform/objects/Engine.h"

using namespace platform;

// Plays an AudioSource through an engine whose playSound callback records each clip, so the
// source's own counter can be checked against what the backend was asked for. The refusals are
// tried one at a time, with the source disabled, its object inactive or its clip empty, and each
// condition is undone before the next.
TEST(AudioSource, PlayAsksTheBackendForTheClipOnlyWhenItCanPlay) {
  std::vector<std::string> played;
  EngineConfig config;
  config.playSound = [&](const std::string& clip) { played.push_back(clip); };
  Engine engine(config);
  engine.scenes().Register("Empty", [](Scene&) {});
  engine.OpenScene("Empty");
  GameObject* cube = engine.CreateObject("player");
  auto* sfx = cube->AddComponent<AudioSource>();
  sfx->clip = "roll";

  sfx->Play();
  sfx->Play();
  EXPECT_EQ(sfx->playCount(), 2);
  EXPECT_EQ(played, (std::vector<std::string>{"roll", "roll"}));

  sfx->SetEnabled(false);
  sfx->Play();
  sfx->SetEnabled(true);
  cube->SetActive(false);
  sfx->Play();
  cube->SetActive(true);
  sfx->clip.clear();
  sfx->Play();
  EXPECT_EQ(sfx->playCount(), 2);
  EXPECT_EQ(played.size(), 2u);

  sfx->clip = "collect";
  sfx->Play();
  EXPECT_EQ(sfx->playCount(), 3);
  EXPECT_EQ(played.back(), "collect");
}

// A default Engine has no playSound callback set, so the count here cannot depend on a backend
// taking the clip.
TEST(AudioSource, HeadlessEngineWithoutSoundStillCounts) {
  Engine engine;
  engine.scenes().Register("Empty", [](Scene&) {});
  engine.OpenScene("Empty");
  auto* sfx = engine.CreateObject("flash")->AddComponent<AudioSource>();
  sfx->clip = "place";
  sfx->Play();
  EXPECT_EQ(sfx->playCount(), 1);
}
