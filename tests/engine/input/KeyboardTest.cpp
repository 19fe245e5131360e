// Keyboard state over samples, fed with the platform's key and text events.
#include <gtest/gtest.h>

#include <vector>

#include "InputTestSupport.h"

using namespace engine;
using namespace engine::testing_support;

namespace {

// Feeds key, text and focus events into an Input and checks what each sample shows of them. Events
// gather until Update, which publishes them as held keys, down and up edges, ordered presses and
// typed text. Held state lasts until a release or a loss of focus, while edges, presses and text
// are gone after the next Update. Most tests hand events straight to the input layer; the last one
// sends them through SDL's queue, where PollPlatformEvents has to run before Update.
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

  // A sample without events: the held state stays and the down edge is dropped.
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
  // An empty sample first, so that the key is plainly up before the press.
  input.Update();
  Send(input, KeyEvent(KeyCode::Space, true));
  Send(input, KeyEvent(KeyCode::Space, false));
  // The key is up both before and after this sample, so comparing held states would miss the tap;
  // the edges have to be recorded as the events arrive.
  input.Update();
  EXPECT_TRUE(input.GetKeyDown(KeyCode::Space));
  EXPECT_TRUE(input.GetKeyUp(KeyCode::Space));
  EXPECT_FALSE(input.GetKey(KeyCode::Space));
  EXPECT_TRUE(input.AnyKey()) << "a key that went down this sample counts as any key";
}

TEST_F(KeyboardTest, AutoRepeatIsNotANewPress) {
  Send(input, KeyEvent(KeyCode::A, true));
  // This sample uses up the edge of the real press, so a down edge seen after the next one could
  // only come from the repeat.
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
  // Asserted rather than expected, because the lines below index into the list.
  ASSERT_EQ(input.GetKeyboard().KeysDown().size(), 2u);
  EXPECT_EQ(input.GetKeyboard().KeysDown()[0], KeyCode::P);
  EXPECT_EQ(input.GetKeyboard().KeysDown()[1], KeyCode::Escape);
}

// A slow frame gets a word and the Return after it in one sample: each press says how much of
// the sample's text came before it, and a key pressed twice is there twice.
TEST_F(KeyboardTest, EachPressKnowsWhereItFellInTheText) {
  Send(input, TextEvent("he"));
  Send(input, KeyEvent(KeyCode::Backspace, true));
  Send(input, KeyEvent(KeyCode::Backspace, false));
  // No text arrives between the two presses of Backspace, so both get offset 2, the length of
  // "he".
  Send(input, KeyEvent(KeyCode::Backspace, true));
  Send(input, KeyEvent(KeyCode::Backspace, true, true));  // auto-repeat: no new press
  // An accented letter of two bytes and then "l", which makes 2 + 3 = 5 bytes before Return. The
  // hex escape ends at "l" only because that is no hex digit; a letter from a to f there would be
  // read as part of the escape.
  Send(input, TextEvent("\xc3\xa9l"));
  Send(input, KeyEvent(KeyCode::Return, true));
  input.Update();
  const std::vector<KeyPress>& presses = input.GetKeyboard().KeyPresses();
  ASSERT_EQ(presses.size(), 3u);
  EXPECT_EQ(presses[0].key, KeyCode::Backspace);
  EXPECT_EQ(presses[0].textOffset, 2u);
  EXPECT_EQ(presses[1].key, KeyCode::Backspace);
  EXPECT_EQ(presses[1].textOffset, 2u);
  EXPECT_EQ(presses[2].key, KeyCode::Return);
  EXPECT_EQ(presses[2].textOffset, 5u) << "offsets count bytes of the UTF-8 text";
  // Backspace is reported as a press and takes nothing out of the text; applying it is left to the
  // reader of both.
  EXPECT_EQ(input.InputString(), "he\xc3\xa9l");
  input.Update();
  EXPECT_TRUE(input.GetKeyboard().KeyPresses().empty());
  // Cleared edges take the pending presses with them.
  Send(input, KeyEvent(KeyCode::Q, true));
  // Called between the event and the sample, so the press of Q is dropped before any sample could
  // show it.
  input.ClearState();
  input.Update();
  EXPECT_TRUE(input.GetKeyboard().KeyPresses().empty());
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
  std::vector<bool> focus;
  input.onFocusChanged.Subscribe([&](bool f) { focus.push_back(f); });
  Send(input, KeyEvent(KeyCode::LeftShift, true));
  input.Update();
  // No key-up event is sent for Shift; the loss of focus alone has to release it, with a proper up
  // edge in the next sample.
  Send(input, floppet_test::WindowFocusLost());
  input.Update();
  EXPECT_FALSE(input.GetKey(KeyCode::LeftShift));
  EXPECT_TRUE(input.GetKeyUp(KeyCode::LeftShift));
  Send(input, floppet_test::WindowFocusGained());
  // There was no Update after focus came back, so the handler is called while the event is handled
  // and not at the next sample.
  EXPECT_EQ(focus, (std::vector<bool>{false, true})) << "the window's focus changes are announced";
}

TEST_F(KeyboardTest, UnknownKeysAreIgnored) {
  Send(input, floppet_test::UnmappedKeyEvent(true));
  input.Update();
  EXPECT_FALSE(input.AnyKey());
}

TEST(KeyNames, RoundTripThroughNamesAndPlatformSymbols) {
  Input input(false);
  // Starts at 1 to leave out value 0. Every value after it needs a name of its own and a platform
  // symbol that maps back to it, so a key added without either fails here.
  for (int i = 1; i < kKeyCodeCount; ++i) {
    auto k = static_cast<KeyCode>(i);
    EXPECT_EQ(KeyFromName(KeyName(k)), k) << KeyName(k);
    // The platform's symbol for the key comes back as the same key.
    Send(input, KeyEvent(k, true));
    input.Update();
    EXPECT_TRUE(input.GetKeyDown(k)) << KeyName(k);
    Send(input, KeyEvent(k, false));
    input.Update();
  }
  EXPECT_EQ(KeyName(KeyCode::LeftShift), "Left Shift");
  EXPECT_EQ(KeyFromName("no such key"), KeyCode::None);
}

TEST(KeyboardThroughSdl, EventsPushedOnSdlsQueueArriveThroughThePump) {
  // Comes before the Input is made, since that is what opens the platform.
  UseHeadlessSdl();
  Input input(true);
  ASSERT_TRUE(input.PlatformAvailable());
  ASSERT_TRUE(floppet_test::Push(KeyEvent(KeyCode::F8, true))) << floppet_test::SdlError();
  ASSERT_TRUE(floppet_test::Push(TextEvent("x"))) << floppet_test::SdlError();
  // Moves the queued events into the input layer; the Update after it makes them visible.
  input.PollPlatformEvents();
  input.Update();
  EXPECT_TRUE(input.GetKeyDown(KeyCode::F8));
  EXPECT_EQ(input.InputString(), "x");
}
