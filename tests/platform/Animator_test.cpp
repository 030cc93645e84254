// Animation triggers: a trigger plays its clip from the start on the objects below the
// animator; tracks interpolate between keys and the clip ends on its exact last values.
#include <gtest/gtest.h>

#include <string>

#include "platform/animation/Animator.h"
#include "platform/objects/Engine.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

using namespace platform;

namespace {

// At 60 frames a second, Step(30) is half a second of game time and Step(60) a whole one.
// Sixtieths do not add up exactly in float, so values in mid-clip are compared with EXPECT_NEAR,
// and exact end values are only expected a frame past the end.
constexpr float kDt = 1.0f / 60.0f;

AnimationTrack Track(std::string path, AnimatedProperty property, std::vector<Keyframe> keys) {
  return AnimationTrack{std::move(path), property, std::move(keys)};
}

// Each test gets a fresh engine with an empty scene and two objects: "Controls", which carries the
// animator, and its child "Banner". The raw pointers refer to objects made through the engine, so
// the tests never delete them.
struct AnimatorTest : ::testing::Test {
  Engine engine;
  GameObject* controls = nullptr;
  GameObject* banner = nullptr;
  Animator* animator = nullptr;

  void SetUp() override {
    // The scene has to be registered before it can be opened by name, and it is opened before the
    // objects are created.
    engine.scenes().Register("Empty", [](Scene&) {});
    engine.OpenScene("Empty");
    controls = engine.CreateObject("Controls");
    banner = engine.CreateObject("Banner", controls);
    animator = controls->AddComponent<Animator>();
  }
  // Time moves only through whole engine frames; the animator is never advanced directly, so these
  // tests also cover its being updated by the engine.
  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) engine.Frame(kDt);
  }
  // A one-second slide of the banner from x 0 to x 10.
  AnimationClip Slide() {
    AnimationClip clip;
    clip.name = "slide";
    clip.length = 1;
    // Each key is a time followed by a value, so x is ten times the elapsed seconds. The path
    // "Banner" is relative to the object holding the animator.
    clip.tracks.push_back(Track("Banner", AnimatedProperty::LocalPosition, {{0, {0, 0, 0}}, {1, {10, 0, 0}}}));
    return clip;
  }
};

}  // namespace

TEST_F(AnimatorTest, TriggerPlaysItsClipFromTheStartAndEndsOnTheLastKey) {
  animator->AddClip("start", Slide());
  // An x of -7 lies outside the slide's range of 0 to 10, so any write by the clip would show.
  banner->transform().SetLocalPosition({-7, 0, 0});
  Step();
  EXPECT_EQ(banner->transform().localPosition(), glm::vec3(-7, 0, 0));  // nothing until fired

  animator->SetTrigger("start");
  EXPECT_EQ(animator->TriggerCount("start"), 1);
  EXPECT_TRUE(animator->IsPlaying());
  EXPECT_EQ(animator->playingTrigger(), "start");
  // No frame runs between firing and this check: SetTrigger itself must apply the values at time
  // 0, or the banner would stay at -7 for a frame.
  EXPECT_EQ(banner->transform().localPosition(), glm::vec3(0, 0, 0));  // first values at once

  Step(30);
  EXPECT_NEAR(banner->transform().localPosition().x, 5, 1e-3f);
  // This makes 59 frames, about 0.983 s, with x near 9.83: the clip must not end early.
  Step(29);
  EXPECT_TRUE(animator->IsPlaying());
  EXPECT_LT(banner->transform().localPosition().x, 10);
  // The 61st frame goes past the length of one second, so rounding cannot leave the clip just
  // short of its end. The position must then be exactly the last key, not the 10.17 that running
  // on would give.
  Step(2);
  EXPECT_FALSE(animator->IsPlaying());
  EXPECT_EQ(banner->transform().localPosition(), glm::vec3(10, 0, 0));

  // Moving the banner afterwards sticks: a finished clip no longer writes.
  banner->transform().SetLocalPosition({3, 3, 3});
  Step(5);
  EXPECT_EQ(banner->transform().localPosition(), glm::vec3(3, 3, 3));
}

TEST_F(AnimatorTest, FiringAgainRestartsTheClip) {
  animator->AddClip("start", Slide());
  animator->SetTrigger("start");
  // After 45 frames x is about 7.5, so the return to 0 below can only come from the second firing.
  Step(45);
  animator->SetTrigger("start");
  EXPECT_EQ(banner->transform().localPosition(), glm::vec3(0, 0, 0));
  EXPECT_EQ(animator->TriggerCount("start"), 2);
  // Fifteen frames after the restart x is 2.5. Had the clip kept its old time, 60 frames would
  // have passed and x would be near 10.
  Step(15);
  EXPECT_NEAR(banner->transform().localPosition().x, 2.5f, 1e-3f);
}

TEST_F(AnimatorTest, TriggersWithoutAClipOrOnAnInactiveAnimatorAreOnlyCounted) {
  animator->AddClip("start", Slide());
  banner->transform().SetLocalPosition({-7, 0, 0});
  // No clip is stored under this name, so firing it raises its own count and starts nothing; the
  // count of "start" stays 0.
  animator->SetTrigger("collect");
  animator->SetTrigger("collect");
  EXPECT_EQ(animator->TriggerCount("collect"), 2);
  EXPECT_EQ(animator->TriggerCount("start"), 0);
  EXPECT_FALSE(animator->IsPlaying());

  // Now the clip exists, but its animator's object is inactive: the firing is counted and does not
  // play.
  controls->SetActive(false);
  animator->SetTrigger("start");
  EXPECT_EQ(animator->TriggerCount("start"), 1);
  EXPECT_FALSE(animator->IsPlaying());
  // The component is disabled before its object is activated again, so the disabled flag alone has
  // to hold back the next firing. The banner still at -7 at the end shows that none of the firings
  // wrote to it.
  animator->SetEnabled(false);
  controls->SetActive(true);
  animator->SetTrigger("start");
  EXPECT_FALSE(animator->IsPlaying());
  EXPECT_EQ(banner->transform().localPosition(), glm::vec3(-7, 0, 0));
}

TEST_F(AnimatorTest, ClipDrivesScaleAlphaRectangleAndActiveFlag) {
  GameObject* label = engine.CreateObject("Label", banner);
  // The label starts inactive, so its track has to find an inactive object in order to switch it
  // on.
  label->SetActive(false);
  auto* rect = banner->AddComponent<RectTransform>();
  auto* group = banner->AddComponent<CanvasGroup>();
  AnimationClip clip;
  clip.length = 1;
  // The last key comes at half the clip's length. Scale is 1 at a quarter second, reaches 2 at
  // half a second and holds there while the other tracks go on.
  clip.tracks.push_back(Track("Banner", AnimatedProperty::LocalScale, {{0, {0, 0, 0}}, {0.5f, {2, 2, 2}}}));
  clip.tracks.push_back(Track("Banner", AnimatedProperty::Alpha, {{0, {0, 0, 0}}, {1, {1, 0, 0}}}));
  // At a quarter second y has covered a quarter of the way from -500 to 0, which gives -375.
  clip.tracks.push_back(Track("Banner", AnimatedProperty::AnchoredPosition, {{0, {0, -500, 0}}, {1, {0, 0, 0}}}));
  clip.tracks.push_back(Track("Banner/Label", AnimatedProperty::Active, {{0, {0, 0, 0}}, {0.5f, {1, 0, 0}}}));
  // This path leads to no object. The track must be passed over without stopping the others,
  // including the one added after it.
  clip.tracks.push_back(Track("Missing/Path", AnimatedProperty::LocalScale, {{0, {9, 9, 9}}}));
  // An empty path means the animator's own object, and a single key gives the same value at any
  // time.
  clip.tracks.push_back(Track("", AnimatedProperty::LocalPosition, {{0, {0, 1, 0}}}));
  animator->AddClip("start", clip);

  animator->SetTrigger("start");
  Step(15);  // a quarter second
  EXPECT_NEAR(banner->transform().localScale().x, 1, 1e-3f);
  EXPECT_NEAR(group->alpha, 0.25f, 1e-3f);
  EXPECT_NEAR(rect->anchoredPosition.y, -375, 1e-2f);
  EXPECT_FALSE(label->activeSelf());  // the active flag steps, it does not fade
  EXPECT_EQ(controls->transform().localPosition(), glm::vec3(0, 1, 0));
  // Thirty frames in all reach the keys at 0.5, where the scale is exactly its last value and the
  // flag switches.
  Step(15);
  EXPECT_TRUE(label->activeSelf());
  EXPECT_EQ(banner->transform().localScale(), glm::vec3(2, 2, 2));
  Step(31);
  EXPECT_EQ(group->alpha, 1);
  EXPECT_EQ(rect->anchoredPosition, glm::vec2(0, 0));
}

TEST_F(AnimatorTest, LoopingClipWrapsAround) {
  AnimationClip clip = Slide();
  clip.loop = true;
  animator->AddClip("spin", clip);
  animator->SetTrigger("spin");
  // A quarter second into the second round, x is 2.5 again; a clip that did not wrap would have
  // stopped at 10.
  Step(75);  // 1.25 s
  EXPECT_TRUE(animator->IsPlaying());
  EXPECT_NEAR(banner->transform().localPosition().x, 2.5f, 1e-2f);
}

TEST(AnimationTracks, SampleHoldsTheEndsInterpolatesBetweenAndStepsTheActiveFlag) {
  // Two keys share time 1, which makes a jump: x climbs towards 3 just before it and is 5 on it,
  // because the later of the two counts.
  const AnimationTrack move = Track("", AnimatedProperty::LocalPosition,
                                    {{0.5f, {1, 0, 0}}, {1, {3, 0, 0}}, {1, {5, 0, 0}}, {2, {-5, 0, 0}}});
  // Times before the first key give 1 and times after the last give -5. Between keys, 0.75 is
  // halfway from 1 to 3, giving 2, and 1.5 is halfway from 5 to -5, giving 0.
  struct Case {
    float time;
    float x;
  } cases[] = {{-1, 1}, {0, 1}, {0.5f, 1}, {0.75f, 2}, {1, 5}, {1.5f, 0}, {2, -5}, {9, -5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.time);
    EXPECT_FLOAT_EQ(move.Sample(c.time).x, c.x);
  }

  // Interpolated, these keys would give 0.99 just before the end; the active flag keeps the
  // earlier key's 0 until the next key is reached.
  const AnimationTrack flag = Track("", AnimatedProperty::Active, {{0, {0, 0, 0}}, {1, {1, 0, 0}}});
  EXPECT_EQ(flag.Sample(0.99f).x, 0);
  EXPECT_EQ(flag.Sample(1).x, 1);
  // A track without keys samples as zero instead of reading a key that is not there.
  EXPECT_EQ(Track("", AnimatedProperty::Alpha, {}).Sample(1), glm::vec3(0));
}

TEST_F(AnimatorTest, KeysGivenOutOfOrderAreSorted) {
  AnimationClip clip;
  clip.length = 1;
  // The later key is given first. Half a second in, x must still be 5, as if the keys had come in
  // order.
  clip.tracks.push_back(Track("Banner", AnimatedProperty::LocalPosition, {{1, {10, 0, 0}}, {0, {0, 0, 0}}}));
  animator->AddClip("start", clip);
  animator->SetTrigger("start");
  Step(30);
  EXPECT_NEAR(banner->transform().localPosition().x, 5, 1e-3f);
}

TEST(AnimationTargets, RelativePathsFindInactiveChildrenToo) {
  Engine engine;
  engine.scenes().Register("Empty", [](Scene&) {});
  engine.OpenScene("Empty");
  GameObject* root = engine.CreateObject("root");
  GameObject* a = engine.CreateObject("a", root);
  GameObject* b = engine.CreateObject("b", a);
  // Switching off the parent makes both "a" and "b" inactive in the hierarchy, and the lookups
  // below must still find them.
  a->SetActive(false);
  EXPECT_EQ(FindRelative(*root, ""), root);
  EXPECT_EQ(FindRelative(*root, "a"), a);
  EXPECT_EQ(FindRelative(*root, "a/b"), b);
  // Empty parts of a path, from a doubled or a trailing slash, are skipped.
  EXPECT_EQ(FindRelative(*root, "a//b/"), b);
  // Each part is looked for among direct children only, so the grandchild "b" is not found from
  // the root. In the next case a path that matches only in part gives null, not the last object
  // reached.
  EXPECT_EQ(FindRelative(*root, "b"), nullptr);
  EXPECT_EQ(FindRelative(*root, "a/c"), nullptr);
}
