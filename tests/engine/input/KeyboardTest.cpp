// Keyboard state over samples, fed with the platform's key and text events.
#include <gtest/gtest.h>

#include "InputTestSupport.h"

using namespace engine;
using namespace engine::testing_support;

namespace {

class KeyboardTest : public testing::Test {
 protected:
  Input input{false};
};

}  // namespace

TEST_F(KeyboardTest, HeldDownAndUpFollowTheSamples) {
  Send(input, KeyEvent(KeyCode::W, true));
  EXPECT_FALSE(input.GetKey(KeyCode::W)) << "nothing is seen before the next sample";
  input.Update();
  EXPECT_TRUE(input.GetKey(KeyCode::W));
  EXPECT_TRUE(input.GetKeyDown(KeyCode::W));
  EXPECT_FALSE(input.GetKeyUp(KeyCode::W));
  EXPECT_TRUE(input.AnyKeyDown());

  input.Update();
  EXPECT_TRUE(input.GetKey(KeyCode::W));
  EXPECT_FALSE(input.GetKeyDown(KeyCode::W)) << "went down only in the first sample";
  EXPECT_TRUE(input.AnyKey());
  EXPECT_FALSE(input.AnyKeyDown());

  Send(input, KeyEvent(KeyCode::W, false));
  input.Update();
  EXPECT_FALSE(input.GetKey(KeyCode::W));
  EXPECT_TRUE(input.GetKeyUp(KeyCode::W));

  input.Update();
  EXPECT_FALSE(input.GetKeyUp(KeyCode::W));
  EXPECT_FALSE(input.AnyKey());
}

TEST_F(KeyboardTest, APressAndReleaseBetweenTwoSamplesKeepsBothEdges) {
  input.Update();
  Send(input, KeyEvent(KeyCode::Space, true));
  Send(input, KeyEvent(KeyCode::Space, false));
  input.Update();
  EXPECT_TRUE(input.GetKeyDown(KeyCode::Space));
  EXPECT_TRUE(input.GetKeyUp(KeyCode::Space));
  EXPECT_FALSE(input.GetKey(KeyCode::Space));
  EXPECT_TRUE(input.AnyKey()) << "a key that went down this sample counts as any key";
}

TEST_F(KeyboardTest, AutoRepeatIsNotANewPress) {
  Send(input, KeyEvent(KeyCode::A, true));
  input.Update();
  Send(input, KeyEvent(KeyCode::A, true, /*repeat=*/true));
  input.Update();
  EXPECT_TRUE(input.GetKey(KeyCode::A));
  EXPECT_FALSE(input.GetKeyDown(KeyCode::A));
}

TEST_F(KeyboardTest, KeysDownKeepTheirOrder) {
  Send(input, KeyEvent(KeyCode::P, true));
  Send(input, KeyEvent(KeyCode::Escape, true));
  input.Update();
  ASSERT_EQ(input.GetKeyboard().KeysDown().size(), 2u);
  EXPECT_EQ(input.GetKeyboard().KeysDown()[0], KeyCode::P);
  EXPECT_EQ(input.GetKeyboard().KeysDown()[1], KeyCode::Escape);
}

TEST_F(KeyboardTest, TextTypedSinceTheLastSample) {
  Send(input, TextEvent("h"));
  Send(input, TextEvent("\xc3\xa9"));  // é
  input.Update();
  EXPECT_EQ(input.InputString(), "h\xc3\xa9");
  input.Update();
  EXPECT_EQ(input.InputString(), "");
}

TEST_F(KeyboardTest, LosingFocusLetsGoOfHeldKeys) {
  Send(input, KeyEvent(KeyCode::LeftShift, true));
  input.Update();
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  Send(input, focus);
  input.Update();
  EXPECT_FALSE(input.GetKey(KeyCode::LeftShift));
  EXPECT_TRUE(input.GetKeyUp(KeyCode::LeftShift));
}

TEST_F(KeyboardTest, UnknownKeysAreIgnored) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_AUDIOPLAY;
  Send(input, e);
  input.Update();
  EXPECT_FALSE(input.AnyKey());
}

TEST(KeyNames, RoundTripThroughNamesAndPlatformSymbols) {
  for (int i = 1; i < kKeyCodeCount; ++i) {
    auto k = static_cast<KeyCode>(i);
    EXPECT_EQ(KeyFromName(KeyName(k)), k) << KeyName(k);
    EXPECT_EQ(KeyFromSdl(SdlFromKey(k)), k) << KeyName(k);
  }
  EXPECT_EQ(KeyName(KeyCode::LeftShift), "Left Shift");
  EXPECT_EQ(KeyFromName("no such key"), KeyCode::None);
}

TEST(KeyboardThroughSdl, EventsPushedOnSdlsQueueArriveThroughThePump) {
  UseHeadlessSdl();
  Input input(true);
  ASSERT_TRUE(input.PlatformAvailable());
  SDL_Event down = KeyEvent(KeyCode::F8, true);
  SDL_Event text = TextEvent("x");
  ASSERT_EQ(SDL_PushEvent(&down), 1) << SDL_GetError();
  ASSERT_EQ(SDL_PushEvent(&text), 1) << SDL_GetError();
  input.PollPlatformEvents();
  input.Update();
  EXPECT_TRUE(input.GetKeyDown(KeyCode::F8));
  EXPECT_EQ(input.InputString(), "x");
}
