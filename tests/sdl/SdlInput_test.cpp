// Window events as the game's input: where a click lands in the engine's pixels, the mouse as a
// finger, the back key, and what happens when the window loses focus.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "platform/backends/sdl/SdlBackend.h"
#include "platform/backends/sdl/SdlInput.h"

using platform::InputState;
using platform::PixelRect;
using platform::TouchPhase;
using platform::sdl::SdlInput;
using platform::sdl::WindowFractionToScreen;
using platform::sdl::WindowPointToScreen;

namespace {

// Exactly two pixels to a point on both axes, so the expected values below can be worked out by
// hand.
const glm::ivec2 kWindow{540, 1170};   // points
const glm::ivec2 kScreen{1080, 2340};  // pixels: a double-density display

// Mouse positions are in window points with y counted down from the top. `which` names the mouse:
// the default 0 stands for a real one, while SDL_TOUCH_MOUSEID marks an event SDL derived from a
// finger.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.x = x;
  e.button.y = y;
  e.button.button = button;
  e.button.which = which;
  return e;
}

SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  e.motion.which = which;
  return e;
}

// Here x and y are fractions of the window, 0 to 1 from the top left, not points. SDL's finger ids
// belong to a device, so a test that needs two distinct fingers may vary either `id` or `device`.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 1) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = device;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// Only the keycode is filled in; the scancode stays zero, so the back key has to be recognised by
// `sym`.
SDL_Event Key(Uint32 type, SDL_Keycode key) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = key;
  return e;
}

// Each call starts from an empty InputState, so a test sees just what that one Gather reports.
// Gathering also moves the input on: a touch reported as Ended is gone from the next call, so the
// number and order of calls matter.
struct Frame {
  SdlInput& input;
  InputState Gather() {
    InputState state;
    input.Gather(state);
    return state;
  }
};

}  // namespace

// The expected values take a point at its centre. Point 0 gives (0 + 0.5) * 2 = 1 across and 2340
// - 1 = 2339 up; point 539 gives 539.5 * 2 = 1079.
TEST(SdlInput, WindowPointsBecomeScreenPixelsWithYUp) {
  // The top-left point of the window is near the top-left of the screen; y runs up.
  const glm::vec2 topLeft = WindowPointToScreen({0, 0}, kWindow, kScreen);
  EXPECT_NEAR(topLeft.x, 1, 1e-3);
  EXPECT_NEAR(topLeft.y, 2339, 1e-3);
  const glm::vec2 bottomRight = WindowPointToScreen({539, 1169}, kWindow, kScreen);
  EXPECT_NEAR(bottomRight.x, 1079, 1e-3);
  EXPECT_NEAR(bottomRight.y, 1, 1e-3);
  // A fraction has no half point added: 0.25 down from the top is 0.75 * 2340 = 1755 up from the
  // bottom.
  const glm::vec2 middle = WindowFractionToScreen({0.5f, 0.25f}, kScreen);
  EXPECT_FLOAT_EQ(middle.x, 540);
  EXPECT_FLOAT_EQ(middle.y, 1755);
  // A window of no size can't divide by zero.
  const glm::vec2 degenerate = WindowPointToScreen({3, 3}, {0, 0}, kScreen);
  EXPECT_TRUE(std::isfinite(degenerate.x) && std::isfinite(degenerate.y));
}

TEST(SdlInput, TheMouseIsOneFingerWhileTheLeftButtonIsDown) {
  SdlInput input;
  Frame frame{input};
  input.Handle(MouseMotion(10, 10), kWindow, kScreen);  // hovering is no touch
  EXPECT_TRUE(frame.Gather().touches.empty());

  input.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 1000), kWindow, kScreen);
  InputState s1 = frame.Gather();
  ASSERT_EQ(s1.touches.size(), 1u);
  EXPECT_EQ(s1.touches[0].phase, TouchPhase::Began);
  // 100.5 * 2 = 201 across, and 2340 - 1000.5 * 2 = 339 up.
  EXPECT_FLOAT_EQ(s1.touches[0].position.x, 201);
  EXPECT_FLOAT_EQ(s1.touches[0].position.y, 339);

  input.Handle(MouseMotion(300, 1000), kWindow, kScreen);
  InputState s2 = frame.Gather();
  ASSERT_EQ(s2.touches.size(), 1u);
  EXPECT_EQ(s2.touches[0].phase, TouchPhase::Moved);
  EXPECT_FLOAT_EQ(s2.touches[0].position.x, 601);

  input.Handle(MouseButton(SDL_MOUSEBUTTONUP, 300, 1000), kWindow, kScreen);
  InputState s3 = frame.Gather();
  ASSERT_EQ(s3.touches.size(), 1u);
  EXPECT_EQ(s3.touches[0].phase, TouchPhase::Ended);
  // The end of a touch is reported once; after that the list is empty again.
  EXPECT_TRUE(frame.Gather().touches.empty());
}

TEST(SdlInput, OtherButtonsAndSyntheticEventsAreNotTouches) {
  SdlInput input;
  Frame frame{input};
  // The right button, and mouse events that SDL made up from a finger (the finger itself counts).
  input.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT), kWindow, kScreen);
  input.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID), kWindow, kScreen);
  // A finger that SDL made up from the mouse.
  input.Handle(Finger(SDL_FINGERDOWN, 0, 0.5f, 0.5f, SDL_MOUSE_TOUCHID), kWindow, kScreen);
  // One Gather covers all three events above, so a touch made from any of them would show here.
  EXPECT_TRUE(frame.Gather().touches.empty());
  // A release without a press is ignored too.
  input.Handle(MouseButton(SDL_MOUSEBUTTONUP, 5, 5), kWindow, kScreen);
  EXPECT_TRUE(frame.Gather().touches.empty());
}

TEST(SdlInput, FingersAreTouchesAtTheirWindowFraction) {
  SdlInput input;
  Frame frame{input};
  input.Handle(Finger(SDL_FINGERDOWN, 11, 0.25f, 0.75f), kWindow, kScreen);
  input.Handle(Finger(SDL_FINGERDOWN, 11, 0.5f, 0.5f, 2), kWindow, kScreen);  // same number, other device
  InputState s1 = frame.Gather();
  ASSERT_EQ(s1.touches.size(), 2u);
  // 0.25 * 1080 = 270 across, and (1 - 0.75) * 2340 = 585 up.
  EXPECT_EQ(s1.touches[0].position, glm::vec2(270, 585));
  EXPECT_NE(s1.touches[0].fingerId, s1.touches[1].fingerId);

  input.Handle(Finger(SDL_FINGERMOTION, 11, 0.25f, 0.5f), kWindow, kScreen);
  input.Handle(Finger(SDL_FINGERUP, 11, 0.5f, 0.5f, 2), kWindow, kScreen);
  InputState s2 = frame.Gather();
  // The lifted finger is still listed for this one Gather, and both keep the places they had in
  // the first.
  ASSERT_EQ(s2.touches.size(), 2u);
  EXPECT_EQ(s2.touches[0].phase, TouchPhase::Moved);
  EXPECT_EQ(s2.touches[0].position, glm::vec2(270, 1170));
  EXPECT_EQ(s2.touches[1].phase, TouchPhase::Ended);
}

TEST(SdlInput, EscapeAndTheAndroidBackKeyAreTheBackKey) {
  for (SDL_Keycode key : {SDLK_ESCAPE, SDLK_AC_BACK}) {
    SdlInput input;
    input.Handle(Key(SDL_KEYDOWN, key), kWindow, kScreen);
    EXPECT_TRUE(input.backHeld()) << key;
    // Another key going down while back is held must not release it.
    input.Handle(Key(SDL_KEYDOWN, SDLK_a), kWindow, kScreen);
    EXPECT_TRUE(input.backHeld()) << key;
    input.Handle(Key(SDL_KEYUP, key), kWindow, kScreen);
    EXPECT_FALSE(input.backHeld()) << key;
  }
  SdlInput other;
  other.Handle(Key(SDL_KEYDOWN, SDLK_BACKSPACE), kWindow, kScreen);
  EXPECT_FALSE(other.backHeld());
}

TEST(SdlInput, LosingFocusEndsWhatWasHeld) {
  SdlInput input;
  Frame frame{input};
  input.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 100), kWindow, kScreen);
  input.Handle(Key(SDL_KEYDOWN, SDLK_ESCAPE), kWindow, kScreen);
  // Lets the press be reported as Began first, so the next Gather shows what losing focus alone
  // does to a touch already known.
  frame.Gather();
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  input.Handle(focus, kWindow, kScreen);
  EXPECT_FALSE(input.backHeld());
  InputState s = frame.Gather();
  ASSERT_EQ(s.touches.size(), 1u);
  // Canceled rather than Ended, so the game can tell an interrupted touch from a finger that was
  // lifted.
  EXPECT_EQ(s.touches[0].phase, TouchPhase::Canceled);
  // The button's release, when it finally comes, is not a new touch.
  input.Handle(MouseButton(SDL_MOUSEBUTTONUP, 100, 100), kWindow, kScreen);
  EXPECT_TRUE(frame.Gather().touches.empty());
}

TEST(SdlInput, ClosingTheWindowAsksToQuit) {
  SdlInput input;
  EXPECT_FALSE(input.quitRequested());
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  input.Handle(quit, kWindow, kScreen);
  EXPECT_TRUE(input.quitRequested());
}

TEST(SafeArea, CarriedOverToTheWindowInProportion) {
  using platform::sdl::ScaleSafeArea;
  const PixelRect notch{0, 100, 1080, 2140};
  // Both axes scale by one half here: y 100 becomes 50, width 1080 becomes 540 and height 2140
  // becomes 1070.
  const PixelRect half = ScaleSafeArea(notch, {1080, 2340}, {540, 1170});
  EXPECT_FLOAT_EQ(half.y, 50);
  EXPECT_FLOAT_EQ(half.width, 540);
  EXPECT_FLOAT_EQ(half.height, 1070);
  // The new window has other proportions, so each axis needs its own factor: 700 / 1080 across and
  // 1400 / 2340 up.
  const PixelRect whole = ScaleSafeArea({0, 0, 1080, 2340}, {1080, 2340}, {700, 1400});
  EXPECT_FLOAT_EQ(whole.width, 700);
  EXPECT_FLOAT_EQ(whole.height, 1400);
  // With a reference size of zero there is no proportion to take, so the area gets the window's
  // full width and height.
  const PixelRect fallback = ScaleSafeArea(notch, {0, 0}, {300, 600});
  EXPECT_FLOAT_EQ(fallback.width, 300);
  EXPECT_FLOAT_EQ(fallback.height, 600);
}
