// The command line of dimroll: what each option sets, what strict parsing refuses, and the small
// start-up helpers that go with it.
#include "platform/backends/protocol/AppOptions.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/backends/headless/HeadlessBackend.h"

using namespace platform;

namespace {

// What one parse gave: the parser's return value, the options it filled in and its message.
struct Parsed {
  bool ok;
  AppOptions options;
  std::string error;
};

// Runs the parser as main would, with the program's name in front. The name is inserted before the
// pointers are collected, since inserting moves the strings and would leave earlier pointers
// dangling. The array has no null at its end, so the parser must go by the count.
Parsed Parse(std::vector<std::string> args) {
  args.insert(args.begin(), "dimroll");
  std::vector<const char*> argv;
  for (const auto& a : args) argv.push_back(a.c_str());
  Parsed p{false, {}, {}};
  p.ok = ParseAppOptions(static_cast<int>(argv.size()), argv.data(), p.options, p.error);
  return p;
}

// Restores an environment variable when the test is done with it.
class ScopedEnv {
 public:
  // The old value is copied before the change, because the pointer from getenv may not survive
  // setenv. A null value removes the variable for the guard's lifetime.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }

 private:
  // Only the pointer is kept, so the name must outlive the guard; the tests pass string literals.
  const char* name_;
  // Empty when the variable was not set at all, which the destructor tells apart from one set to
  // an empty string.
  std::optional<std::string> old_;
};

}  // namespace

TEST(AppOptions, DefaultsAreTheMenuOnTheReferencePhone) {
  const Parsed p = Parse({});
  ASSERT_TRUE(p.ok) << p.error;
  EXPECT_FALSE(p.options.headless);
  EXPECT_EQ(p.options.frameTime, 1.0f / 60.0f);
  EXPECT_EQ(p.options.scene, "MMenu");
  EXPECT_EQ(p.options.level, 0);
  EXPECT_EQ(p.options.seed, 0u);
  EXPECT_EQ(p.options.screenWidth, 1080);
  EXPECT_EQ(p.options.screenHeight, 2340);
  // With neither option given, the safe area is the whole default screen.
  EXPECT_EQ(p.options.safeArea.width, 1080);
  EXPECT_EQ(p.options.safeArea.height, 2340);
  EXPECT_TRUE(p.options.dataFolder.empty());
  EXPECT_TRUE(p.options.scriptFile.empty());
  EXPECT_EQ(p.options.multisampling, Multisampling::Auto);
}

TEST(AppOptions, EveryOptionSetsItsField) {
  // Both spellings are used here, the value as the next argument and the value after an equals
  // sign. The seed is the largest 64-bit unsigned number; one more is among the refused cases
  // below.
  const Parsed p = Parse({"--headless", "--dt", "0.02", "--data", "/tmp/d", "--levels=/tmp/l", "--scene",
                          "Shop", "--level", "29", "--seed", "18446744073709551615", "--screen", "720x1600",
                          "--safe-area", "0,48.5,720,1500", "--script", "run.txt", "--multisampling", "off"});
  ASSERT_TRUE(p.ok) << p.error;
  const AppOptions& o = p.options;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.frameTime, 0.02f);
  EXPECT_EQ(o.dataFolder, "/tmp/d");
  EXPECT_EQ(o.levelsFolder, "/tmp/l");
  EXPECT_EQ(o.scene, "Shop");
  EXPECT_EQ(o.level, 29);
  EXPECT_EQ(o.seed, 18446744073709551615ull);
  EXPECT_EQ(o.screenWidth, 720);
  EXPECT_EQ(o.screenHeight, 1600);
  // The four numbers are x, y, width and height, in that order.
  EXPECT_EQ(o.safeArea.x, 0);
  EXPECT_EQ(o.safeArea.y, 48.5f);
  EXPECT_EQ(o.safeArea.width, 720);
  EXPECT_EQ(o.safeArea.height, 1500);
  EXPECT_EQ(o.scriptFile, "run.txt");
  EXPECT_EQ(o.multisampling, Multisampling::Off);
  EXPECT_EQ(Parse({"--multisampling=on"}).options.multisampling, Multisampling::On);
  EXPECT_EQ(Parse({"--multisampling", "auto"}).options.multisampling, Multisampling::Auto);
}

TEST(AppOptions, TheSafeAreaFollowsTheScreenUnlessGiven) {
  const Parsed p = Parse({"--screen", "600x900"});
  ASSERT_TRUE(p.ok);
  EXPECT_EQ(p.options.safeArea.width, 600);
  EXPECT_EQ(p.options.safeArea.height, 900);
  // Checked against the screen however the two are ordered.
  EXPECT_TRUE(Parse({"--safe-area", "0,0,600,1067", "--screen", "600x1067"}).ok);
  // The area is 67 higher than this screen. It comes first on the command line, so it can only be
  // checked once every argument has been read.
  EXPECT_FALSE(Parse({"--safe-area", "0,0,600,1067", "--screen", "600x1000"}).ok);
  // The smallest safe area the screens are laid out in (tests/game/SafeArea_test.cpp): 95% of
  // the width, 16:9 of it high, here with room on every side; and decimal fractions.
  EXPECT_TRUE(Parse({"--safe-area", "27,210,1026,1920"}).ok);
  // On the default 1080x2340 screen the right edge is 27.5 + 1026 = 1053.5 and the far edge 210.25
  // + 1920.5 = 2130.75, so the area still fits.
  EXPECT_TRUE(Parse({"--safe-area", "27.5,210.25,1026,1920.5"}).ok);
}

// A shared level opens in the game scene; what the code holds is the game's to read.
TEST(AppOptions, OpenTakesACodeOrALinkAndStartsInTheGameScene) {
  // The link holds an equals sign of its own, so "--open=" must be split at the first one only, or
  // the code would be cut.
  const std::string link = "https://example.org/dimroll/#level=AQAAUipADBEFYA";
  // The first command line names no scene and must get SampleScene instead of the usual MMenu; the
  // second names that same scene, which is allowed.
  for (const Parsed& p : {Parse({"--open", link}), Parse({"--open=" + link, "--scene", "SampleScene"})}) {
    ASSERT_TRUE(p.ok) << p.error;
    EXPECT_EQ(p.options.openCode, link);
    EXPECT_EQ(p.options.scene, "SampleScene");
  }
  EXPECT_EQ(Parse({}).options.openCode, "");
}

TEST(AppOptions, HelpIsAskedForEitherWay) {
  EXPECT_TRUE(Parse({"--help"}).options.help);
  EXPECT_TRUE(Parse({"-h"}).options.help);
  EXPECT_NE(AppUsage().find("--safe-area"), std::string::npos);
}

TEST(AppOptions, StrictParsingRefusesWithAMessageNamingTheOption) {
  // The mention is text the message must contain: mostly the option's name, but the reason where
  // the name alone would not tell which rule refused it, as with "twice" or "too small".
  struct Case {
    std::vector<std::string> args;
    const char* mention;
  };
  // Several cases sit just past a limit: level 30 where 29 is accepted, a safe area 1081 wide on
  // the default 1080 screen, and areas of 1025 by 2340 and 1080 by 1919 against the smallest, 1026
  // by 1920. The time 1e-50 is above zero as written but too small for a float to hold.
  const Case cases[] = {
      {{"--bogus"}, "--bogus"},
      {{"-x"}, "-x"},
      {{"extra"}, "extra"},
      {{"--headless=yes"}, "--headless"},
      {{"--headless", "--headless"}, "twice"},
      {{"--dt"}, "--dt"},
      {{"--dt", "0"}, "--dt"},
      {{"--dt", "-0.1"}, "--dt"},
      {{"--dt", "fast"}, "--dt"},
      {{"--dt", "nan"}, "--dt"},
      {{"--dt", "1e-50"}, "--dt"},
      {{"--dt", "0.1s"}, "--dt"},
      {{"--data="}, "--data"},
      {{"--scene", ""}, "--scene"},
      {{"--level", "30"}, "--level"},
      {{"--level", "-1"}, "--level"},
      {{"--level", "two"}, "--level"},
      {{"--seed", "-1"}, "--seed"},
      {{"--seed", "18446744073709551616"}, "--seed"},
      {{"--screen", "1080"}, "--screen"},
      {{"--screen", "1080x"}, "--screen"},
      {{"--screen", "0x2340"}, "--screen"},
      {{"--screen", "1080x2340x3"}, "--screen"},
      {{"--screen", "+1080x2340"}, "--screen"},
      {{"--safe-area", "0,0,100"}, "--safe-area"},
      {{"--safe-area", "0,0,100,-5"}, "--safe-area"},
      {{"--safe-area", "0,0,1081,2340"}, "--safe-area"},
      {{"--safe-area", "a,0,100,100"}, "--safe-area"},
      // One rule for every number: decimal, no '+', no hexadecimal.
      {{"--dt", "0x0.1"}, "--dt"},
      {{"--dt", "+0.1"}, "--dt"},
      {{"--dt", "0.1 "}, "--dt"},
      {{"--dt", "infinity"}, "--dt"},
      {{"--level", "0x1"}, "--level"},
      {{"--seed", "0x10"}, "--seed"},
      {{"--screen", "0x438x2340"}, "--screen"},
      {{"--safe-area", "0x10,0,1080,2340"}, "--safe-area"},
      {{"--safe-area", "0,0,1080,+2340"}, "--safe-area"},
      // Too small to lay the screens out: the play control would leave the screen.
      {{"--safe-area", "0,0,1,2340"}, "too small"},
      {{"--safe-area", "0,0,1080,1"}, "too small"},
      {{"--safe-area", "0,0,1025,2340"}, "too small"},
      {{"--safe-area", "0,0,1080,1919"}, "too small"},
      {{"--multisampling", "4"}, "--multisampling"},
      {{"--multisampling", "ON"}, "--multisampling"},
      {{"--multisampling"}, "--multisampling"},
      {{"--open", ""}, "--open"},
      {{"--open", "AQAA", "--scene", "MMenu"}, "SampleScene"},
      {{"--open", "AQAA", "--level", "3"}, "--level"},
  };
  for (const Case& c : cases) {
    // The arguments are joined for the trace, so a failure shows which command line it belongs to.
    std::string joined;
    for (const auto& a : c.args) joined += a + ' ';
    SCOPED_TRACE(joined);
    const Parsed p = Parse(c.args);
    EXPECT_FALSE(p.ok);
    EXPECT_NE(p.error.find(c.mention), std::string::npos) << p.error;
  }
}

// A frame time so short that a second of game time would take more frames than a command may
// run (`--dt 1e-30`, then `wait 1`) is refused at start, naming the limit.
TEST(AppOptions, FrameTimesBelowTheLimitAreRefusedNamingIt) {
  // One second divided by 1e-7 is the limit of 10000000 frames. At 9e-8 it would take about 11.1
  // million and at 0.00000005 it would take 20 million.
  for (const char* tiny : {"1e-30", "9e-8", "0.00000005"}) {
    SCOPED_TRACE(tiny);
    const Parsed p = Parse({"--dt", tiny});
    EXPECT_FALSE(p.ok);
    EXPECT_NE(p.error.find("1e-07"), std::string::npos) << p.error;
    EXPECT_NE(p.error.find("10000000 frames"), std::string::npos) << p.error;
  }
  // The limit itself is accepted; only shorter times are refused.
  const Parsed shortest = Parse({"--dt", "1e-7"});
  EXPECT_TRUE(shortest.ok) << shortest.error;
  EXPECT_FLOAT_EQ(shortest.options.frameTime, 1e-7f);
}

TEST(AppOptions, MessagesQuoteOnlyAnExcerptOfALongValue) {
  const std::string longValue(100000, '7');
  for (const char* option : {"--dt", "--level", "--seed", "--screen", "--safe-area"}) {
    SCOPED_TRACE(option);
    // The final x makes the value malformed for each of these options, and brings it to the 100001
    // bytes the message must report even though it quotes only a part.
    const Parsed p = Parse({option, longValue + "x"});
    EXPECT_FALSE(p.ok);
    // The failure text is cut as well, so a message that did quote everything would not flood the
    // test log.
    EXPECT_LT(p.error.size(), 300u) << p.error.substr(0, 300);
    EXPECT_NE(p.error.find("(100001 bytes)"), std::string::npos) << p.error;
  }
}

TEST(AppOptions, TheDataFolderFollowsTheXdgRules) {
  std::string why;
  {
    // An absolute XDG_DATA_HOME wins over HOME, and the game adds its own folder name. The
    // headless backend must give the same answer.
    ScopedEnv xdg("XDG_DATA_HOME", "/srv/data");
    ScopedEnv home("HOME", "/home/player");
    EXPECT_EQ(DefaultUserDataFolder(why), "/srv/data/dimroll");
    HeadlessBackend backend;
    EXPECT_EQ(backend.DefaultDataFolder(), "/srv/data/dimroll");
  }
  {
    // A relative XDG_DATA_HOME counts as not set, so the folder falls back to the one under HOME.
    ScopedEnv xdg("XDG_DATA_HOME", "relative/ignored");
    ScopedEnv home("HOME", "/home/player");
    EXPECT_EQ(DefaultUserDataFolder(why), "/home/player/.local/share/dimroll");
  }
  // With no HOME the home folder is the user's own from the system's list, never a folder under
  // wherever the game was started.
  const passwd* user = ::getpwuid(::getuid());
  ASSERT_NE(user, nullptr);
  // A missing, an empty and a relative HOME are treated alike. The cast gives the list one element
  // type; a bare nullptr beside the strings would not compile.
  for (const char* home : {static_cast<const char*>(nullptr), "", "relative/home"}) {
    // Both guards live for one pass of the loop, so each pass starts from the real environment.
    ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    ScopedEnv unset("HOME", home);
    EXPECT_EQ(DefaultUserDataFolder(why), std::string(user->pw_dir) + "/.local/share/dimroll");
  }
}

TEST(BackendRelay, ReachesTheBoundBackendOnlyWhileBound) {
  BackendRelay relay;
  HeadlessBackend outer, inner;
  relay.PlaySound("roll");  // nobody bound: dropped
  // With nobody bound there is no one to open the link, and the caller learns that from the false.
  EXPECT_FALSE(relay.OpenLink("market://details?id=x"));
  {
    // The binding lasts as long as the returned object, so it has to be kept in a variable; it
    // ends with the enclosing block.
    auto outerBinding = relay.Bind(outer);
    relay.PlaySound("roll");
    {
      // A second binding takes over from the first. While it lives, calls reach only the inner
      // backend, and when it ends the outer one is back.
      auto innerBinding = relay.Bind(inner);
      relay.PlaySound("click");
      EXPECT_TRUE(relay.OpenLink("market://details?id=x"));
    }
    relay.PlaySound("roll");
  }
  EXPECT_FALSE(relay.bound());
  relay.PlaySound("roll");
  // The outer backend counts one roll before the inner binding and one after it; the rolls sent
  // while nobody was bound are not delivered later.
  EXPECT_EQ(outer.SoundCount("roll"), 2);
  EXPECT_EQ(outer.SoundCount("click"), 0);
  EXPECT_EQ(inner.SoundCount("click"), 1);
  EXPECT_EQ(inner.OpenedLinks(), std::vector<std::string>{"market://details?id=x"});
  EXPECT_TRUE(outer.OpenedLinks().empty());
}

TEST(HeadlessBackend, RecordsInsteadOfPlayingOrOpeningAndRefusesScreenshots) {
  HeadlessBackend backend;
  backend.PlaySound("roll");
  backend.PlaySound("roll");
  backend.PlaySound("collect");
  EXPECT_EQ(backend.SoundCount("roll"), 2);
  EXPECT_EQ(backend.SoundCount("collect"), 1);
  // A sound that was never played has a count of 0, so tests can ask about any name.
  EXPECT_EQ(backend.SoundCount("flash"), 0);
  std::string error;
  EXPECT_FALSE(backend.Screenshot("x.png", error));
  // The message is compared whole, so a change to its wording in the backend has to be made here
  // too.
  EXPECT_EQ(error, "screenshots need a drawing backend");
}
