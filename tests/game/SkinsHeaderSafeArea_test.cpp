// On the skins screen the header ("Skins", "Swipe to browse your skins") moves down into the safe
// area; the skin's own floating labels (its name, its rarity, the select control) must keep clear
// of it, or under a tall status bar the skin's name is drawn across the header's second line.
#include <gtest/gtest.h>

#include <string>

#include "FlowHarness.h"
#include "platform/RectTransform.h"

using namespace platform;

namespace {

EngineConfig Phone(int width, int height, PixelRect safe) {
  EngineConfig config;
  config.screenWidth = width;
  config.screenHeight = height;
  config.safeArea = safe;
  return config;
}

bool Overlap(const PixelRect& a, const PixelRect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

std::string Describe(const PixelRect& r) {
  return "[" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.width) + ", " +
         std::to_string(r.height) + "]";
}

// The skins screen as a player opens it from the menu, on the given phone.
void OpenSkins(FlowHarness& app) {
  app.Open();
  app.Wait(1);
  ASSERT_TRUE(app.Click("OpenSkins"));
  app.StepUntilScene("Skins");
  ASSERT_EQ(app.scene(), "Skins");
  app.Wait(1);
}

PixelRect RectOf(FlowHarness& app, const std::string& name) {
  return app.Get<RectTransform>(name).screenRect();
}

// On the reference phone the skin's name sits clear of the header (passes today).
TEST(SkinsHeaderSafeArea, TheSkinsNameClearsTheHeaderOnTheReferencePhone) {
  FlowHarness app(1.0f / 60, Phone(1080, 2340, {0, 0, 1080, 2340}));
  OpenSkins(app);
  const PixelRect name = RectOf(app, "Name");
  const PixelRect subheading = RectOf(app, "Subheading");
  EXPECT_FALSE(Overlap(name, subheading)) << Describe(name) << " / " << Describe(subheading);
}

// 200 pixels of status bar and camera cut-out at the top.
TEST(SkinsHeaderSafeArea, TheSkinsNameClearsTheHeaderUnderATallStatusBar) {
  const PixelRect safe{0, 0, 1080, 2140};
  FlowHarness app(1.0f / 60, Phone(1080, 2340, safe));
  OpenSkins(app);
  const PixelRect name = RectOf(app, "Name");
  const PixelRect subheading = RectOf(app, "Subheading");
  const PixelRect heading = RectOf(app, "Heading");
  EXPECT_FALSE(Overlap(name, subheading)) << Describe(name) << " / " << Describe(subheading);
  EXPECT_FALSE(Overlap(name, heading)) << Describe(name) << " / " << Describe(heading);
}

}  // namespace
