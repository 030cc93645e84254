// The synthesised clips and the mixer that plays them.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Scripts/SoundEffects.h"
#include "platform/backends/gles/SoundMixer.h"
#include "platform/backends/gles/SoundSynth.h"

using platform::gles::SoundClip;
using platform::gles::SoundMixer;
using platform::gles::SynthesizeClip;
using platform::gles::SynthesizedClipNames;

namespace {
constexpr int kRate = 48000;

double Rms(const std::vector<float>& s, std::size_t from, std::size_t to) {
  double sum = 0;
  for (std::size_t i = from; i < to; ++i) sum += double(s[i]) * s[i];
  return to > from ? std::sqrt(sum / double(to - from)) : 0;
}
}  // namespace

// Every clip the game plays is one the synthesis makes.
TEST(SoundSynth, TheGamesClipsAreAllThere) {
  for (const char* name : sounds::kAll) {
    const SoundClip clip = SynthesizeClip(name, kRate);
    EXPECT_FALSE(clip.samples.empty()) << name;
    bool listed = false;
    for (const auto& n : SynthesizedClipNames()) listed = listed || n == name;
    EXPECT_TRUE(listed) << name;
  }
  EXPECT_TRUE(SynthesizeClip("no such clip", kRate).samples.empty());
  EXPECT_TRUE(SynthesizeClip("roll", 0).samples.empty());
}

TEST(SoundSynth, EveryClipIsShortAudibleAndFreeOfClicks) {
  for (const std::string& name : SynthesizedClipNames()) {
    SCOPED_TRACE(name);
    const SoundClip clip = SynthesizeClip(name, kRate);
    ASSERT_GT(clip.samples.size(), 100u);
    EXPECT_EQ(clip.sampleRate, kRate);
    EXPECT_GT(clip.seconds(), 0.02f);
    EXPECT_LT(clip.seconds(), 1.0f);  // short: a sound per roll must not pile up
    float peak = 0;
    for (float s : clip.samples) {
      ASSERT_TRUE(std::isfinite(s));
      peak = std::max(peak, std::fabs(s));
    }
    // Loud enough to hear, with headroom for a few clips at once.
    EXPECT_GT(peak, 0.3f);
    EXPECT_LE(peak, 0.5f);
    // Starts and ends at silence, so neither edge clicks.
    EXPECT_EQ(clip.samples.front(), 0.0f);
    EXPECT_EQ(clip.samples.back(), 0.0f);
    EXPECT_LT(std::fabs(clip.samples[1]), 0.05f);
    // No jump between neighbouring samples bigger than a loud high tone makes.
    float jump = 0;
    for (std::size_t i = 1; i < clip.samples.size(); ++i)
      jump = std::max(jump, std::fabs(clip.samples[i] - clip.samples[i - 1]));
    EXPECT_LT(jump, 0.5f);
    // And it decays: the last tenth is much quieter than the first half.
    const std::size_t n = clip.samples.size();
    EXPECT_LT(Rms(clip.samples, n - n / 10, n), 0.5 * Rms(clip.samples, 0, n / 2));
  }
}

TEST(SoundSynth, ClipsAreTheSameOnEveryRunAndDifferFromEachOther) {
  EXPECT_EQ(SynthesizeClip("roll", kRate).samples, SynthesizeClip("roll", kRate).samples);
  EXPECT_NE(SynthesizeClip("roll", kRate).samples, SynthesizeClip("click", kRate).samples);
  EXPECT_NE(SynthesizeClip("collect", kRate).samples, SynthesizeClip("flash", kRate).samples);
  // Made at the device's rate: the same length in seconds at another rate.
  EXPECT_NEAR(SynthesizeClip("collect", 22050).seconds(), SynthesizeClip("collect", kRate).seconds(), 1e-3);
}

class MixerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mixer.AddClip("up", SoundClip{kRate, {0.25f, 0.5f, 0.75f}});
    mixer.AddClip("loud", SoundClip{kRate, {0.9f, 0.9f, -0.9f, -0.9f}});
  }
  std::vector<float> Mix(int frames, int channels) {
    std::vector<float> out(static_cast<std::size_t>(frames * channels), 123.0f);
    mixer.Mix(out.data(), frames, channels);
    return out;
  }
  SoundMixer mixer;
};

TEST_F(MixerTest, SilenceWhenNothingPlays) {
  EXPECT_EQ(Mix(4, 2), std::vector<float>(8, 0.0f));
}

TEST_F(MixerTest, AClipPlaysOnEveryChannelAndThenStops) {
  ASSERT_TRUE(mixer.Play("up"));
  EXPECT_EQ(mixer.playing(), 1u);
  EXPECT_EQ(Mix(2, 2), (std::vector<float>{0.25f, 0.25f, 0.5f, 0.5f}));
  // The rest of the clip, then silence; the finished voice is dropped.
  EXPECT_EQ(Mix(3, 2), (std::vector<float>{0.75f, 0.75f, 0, 0, 0, 0}));
  EXPECT_EQ(mixer.playing(), 0u);
}

TEST_F(MixerTest, OverlappingClipsAddUpAndAreLimited) {
  mixer.Play("loud");
  mixer.Play("loud");
  mixer.Play("up");
  // 0.9 + 0.9 + 0.25 would overflow: held at 1; -1.8 at -1.
  EXPECT_EQ(Mix(4, 1), (std::vector<float>{1.0f, 1.0f, -1.0f, -1.0f}));
}

TEST_F(MixerTest, UnknownClipsPlayNothing) {
  EXPECT_FALSE(mixer.Play("nope"));
  EXPECT_EQ(mixer.playing(), 0u);
}

TEST_F(MixerTest, TooManyVoicesDropTheOldest) {
  for (std::size_t i = 0; i < SoundMixer::kMaxVoices; ++i) mixer.Play("loud");
  Mix(2, 1);  // the loud ones are half way through
  mixer.Play("up");
  EXPECT_EQ(mixer.playing(), SoundMixer::kMaxVoices);
  // One loud voice made way: 15 x -0.9 + 0.25 is far below -1, limited; then the quiet tail
  // of "up" alone.
  EXPECT_EQ(Mix(3, 1), (std::vector<float>{-1.0f, -1.0f, 0.75f}));
}

TEST_F(MixerTest, KeepsEveryClipTo16BitsAndPlaysItBackAsMade) {
  for (const std::string& name : SynthesizedClipNames()) {
    SCOPED_TRACE(name);
    const SoundClip clip = SynthesizeClip(name, kRate);
    SoundMixer own;
    own.AddClip(name, clip);
    ASSERT_TRUE(own.Play(name));
    std::vector<float> out(clip.samples.size());
    own.Mix(out.data(), int(out.size()), 1);
    float worst = 0;
    for (std::size_t i = 0; i < out.size(); ++i) worst = std::max(worst, std::fabs(out[i] - clip.samples[i]));
    // Half a step of 16 bits at the most, and silence stays silence.
    EXPECT_LE(worst, 0.5f / 32768);
    EXPECT_EQ(out.front(), 0.0f);
    EXPECT_EQ(out.back(), 0.0f);
  }
}
