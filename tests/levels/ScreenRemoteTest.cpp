// The video and hint remotes: what holding them opens on the host, their two replicated flags
// (remote shown, screen open) with deltas of their changes, what a client applies, and the hint
// panel's half-second folding.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "levels/HintRemote.h"
#include "levels/HintText.h"
#include "levels/TutorialRemote.h"
#include "levels/TutorialScreen.h"
#include "multiplayer/NetBody.h"
#include "multiplayer/NetGame.h"
#include "multiplayer/NetStream.h"

using namespace FloppetAPI;
using Multiplayer::NetStream;

namespace {

// Grabs and releases remotes directly and reads the result from the visibility of bodies and
// screens and from the two flags written to a NetStream. On the host a grab opens the screen and
// the flags report it; on a client the grab leaves the screen alone and the flags read from a
// stream drive it instead. NetGame::isClient chooses the side, and since it is static, like the
// playing screen, the fixture resets both around each test. The streams have one position for
// reading and writing, so they are rewound between the two.
class Remotes : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    Multiplayer::NetGame::isClient = false;
    TutorialScreen::playingScreen = nullptr;
    TutorialScreen::lockedVOAndSubtitles = false;
  }
  void TearDown() override {
    Multiplayer::NetGame::isClient = false;
    TutorialScreen::playingScreen = nullptr;
    engine::Log::SetEcho(true);
  }
  TutorialRemote& Remote(TutorialScreen& screen, const char* name = "Remote") {
    engine::Object& o = engine.CreateObject(name);
    // The NetBody goes on before the remote component, and the tests read the remote's visibility
    // through Body().
    o.AddComponent<Multiplayer::NetBody>();
    TutorialRemote& r = o.AddComponent<TutorialRemote>();
    r.screen.Reset(&screen);
    return r;
  }
  TutorialScreen& Screen() { return engine.CreateObject("Screen").AddComponent<TutorialScreen>(); }
  engine::Engine engine;
};

/// The remote's full state as two flags.
std::pair<bool, bool> Collect(ScreenRemote& r) {
  NetStream* s = NetStream::AllocStream(8);
  r.CollectState(*s);
  // Each flag takes one position, so a full state is exactly two long. After writing, the position
  // stands at the end and has to go back to 0 before the flags can be read, in the order shown,
  // then open.
  EXPECT_EQ(s->Position(), 2);
  s->Seek(0);
  const bool shown = s->ReadBool(), open = s->ReadBool();
  s->Release();
  return {shown, open};
}

TEST_F(Remotes, HoldingTheRemoteOpensItsScreenOnTheHostAndHidesTheOtherRemotesOfItsVideo) {
  TutorialScreen& screen = Screen();
  TutorialRemote& remote = Remote(screen);
  TutorialRemote& twin = Remote(screen, "Twin");
  // The list holds the grabbed remote as well as its twin, so hiding the others has to leave out
  // the one in hand.
  remote.sameTutorials = {engine::Ref<TutorialRemote>(&twin), engine::Ref<TutorialRemote>(&remote)};
  remote.OnGrab();
  EXPECT_TRUE(screen.isVisible);
  EXPECT_FALSE(twin.Body()->isVisible);
  EXPECT_TRUE(remote.Body()->isVisible) << "the one in hand stays";
  EXPECT_EQ(Collect(remote), std::make_pair(true, true));
  remote.OnRelease();
  EXPECT_FALSE(screen.isVisible);
  EXPECT_EQ(Collect(remote), std::make_pair(true, false));
  // A checkpoint restart brings an object switched off back.
  twin.GetObject().SetActive(false);
  twin.ResetState(0);
  EXPECT_TRUE(twin.GetObject().ActiveSelf());
}

TEST_F(Remotes, OnAClientHoldingChangesNothingTheHostDecides) {
  TutorialScreen& screen = Screen();
  TutorialRemote& remote = Remote(screen);
  TutorialRemote& twin = Remote(screen, "Twin");
  remote.sameTutorials = {engine::Ref<TutorialRemote>(&twin)};
  Multiplayer::NetGame::isClient = true;
  remote.OnGrab();
  EXPECT_FALSE(screen.isVisible);
  // On the host the same grab would have hidden the twin; here it stays until the host's state
  // says otherwise.
  EXPECT_TRUE(twin.Body()->isVisible);
  screen.Show();  // as the host's state would
  remote.OnRelease();
  EXPECT_TRUE(screen.isVisible);
}

TEST_F(Remotes, DeltasCarryTheChangedFlagsAndRebuildTheState) {
  TutorialRemote& remote = Remote(Screen());
  EXPECT_EQ(remote.CalculateMaxDeltaSizeInBits(), 2);
  struct Case {
    // Without a base the previous state counts as both flags false, and the two base columns are
    // then ignored.
    bool hasBase, baseShown, baseOpen, shown, open;
  };
  // The rows cover one flag changing, both and neither. For example base (1,0) and new state (0,1)
  // give the delta (1,1), and adding that to the base gives (0,1) again; equal states give (0,0).
  const Case cases[] = {{false, false, false, true, true}, {false, false, false, true, false},
                        {true, true, false, true, false},  {true, true, false, false, true},
                        {true, false, true, false, false}, {true, true, true, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.hasBase << c.baseShown << c.baseOpen << c.shown << c.open);
    NetStream* base = NetStream::AllocStream(8);
    NetStream* now = NetStream::AllocStream(8);
    NetStream* delta = NetStream::AllocStream(8);
    NetStream* result = NetStream::AllocStream(8);
    base->Write(c.baseShown);
    base->Write(c.baseOpen);
    now->Write(c.shown);
    now->Write(c.open);
    base->Seek(0);
    now->Seek(0);
    remote.CalculateDelta(c.hasBase ? base : nullptr, *now, *delta);
    ASSERT_EQ(delta->Position(), 2);
    delta->Seek(0);
    const bool before[2] = {c.hasBase && c.baseShown, c.hasBase && c.baseOpen};
    // A delta bit says that the flag changed, not what its new value is, so it can be read only
    // together with the same base it was made from.
    EXPECT_EQ(delta->ReadBool(), before[0] != c.shown);
    EXPECT_EQ(delta->ReadBool(), before[1] != c.open);
    // The delta was just read to its end and the base was used for making it, so both go back to 0
    // before AddDelta takes them from the first flag.
    delta->Seek(0);
    base->Seek(0);
    remote.AddDelta(c.hasBase ? base : nullptr, *delta, *result);
    result->Seek(0);
    EXPECT_EQ(result->ReadBool(), c.shown);
    EXPECT_EQ(result->ReadBool(), c.open);
    for (NetStream* s : {base, now, delta, result}) s->Release();
  }
}

TEST_F(Remotes, AClientAppliesOnlyTheFlagsThatDiffer) {
  TutorialScreen& screen = Screen();
  TutorialRemote& remote = Remote(screen);
  Multiplayer::NetGame::isClient = true;
  auto apply = [&](bool shown, bool open, bool lerped) {
    NetStream* s = NetStream::AllocStream(8);
    NetStream* older = NetStream::AllocStream(8);
    s->Write(shown);
    s->Write(open);
    // The older frame holds the opposite of both flags, so a state taken from it would fail the
    // expectations after each call.
    older->Write(!shown);
    older->Write(!open);
    s->Seek(0);
    older->Seek(0);
    if (lerped) remote.ApplyLerpedState(*older, *s, 0.2f);  // the newer frame's flags
    else remote.ApplyState(*s);
    s->Release();
    older->Release();
  };
  // Both ways of applying a state go through the same steps, and each flag is moved in both
  // directions.
  for (bool lerped : {false, true}) {
    SCOPED_TRACE(lerped);
    apply(false, true, lerped);
    EXPECT_FALSE(remote.Body()->isVisible);
    EXPECT_TRUE(screen.isVisible);
    // Open already: no second Show, which an open screen would take as a refused one to retry.
    apply(false, true, lerped);
    EXPECT_EQ(screen.pendingPlay, -1);
    apply(true, false, lerped);
    EXPECT_TRUE(remote.Body()->isVisible);
    EXPECT_FALSE(screen.isVisible);
    screen.Step(1, 1);  // folded away before the next round
    // The screen is shared by both rounds. Clearing the playing screen and the transition lets the
    // second round open it from the same start as the first.
    TutorialScreen::playingScreen = nullptr;
    screen.inTransition = false;
  }
}

TEST_F(Remotes, TheHintPanelUnfoldsInHalfASecondWhileItsRemoteIsHeldAndFoldsAway) {
  engine::Object& panel = engine.CreateObject("Panel");
  panel.SetActive(false);
  HintText& text = panel.AddComponent<HintText>();
  engine::Object& o = engine.CreateObject("HintRemote");
  o.AddComponent<Multiplayer::NetBody>();
  HintRemote& remote = o.AddComponent<HintRemote>();
  remote.screen.Reset(&text);
  Multiplayer::NetGame::isClient = true;
  remote.OnGrab();
  EXPECT_FALSE(text.isVisible) << "a client waits for the host";
  // The same remote is grabbed again without a release in between; only the side has changed, so
  // the opening is the host's doing.
  Multiplayer::NetGame::isClient = false;
  remote.OnGrab();
  EXPECT_TRUE(text.isVisible);
  EXPECT_TRUE(panel.ActiveSelf());
  // The panel object is switched on at once but starts at scale 0; the steps below unfold it.
  EXPECT_EQ(panel.GetTransform().LocalScale().x, 0);
  EXPECT_EQ(Collect(remote), std::make_pair(true, true));
  // Three steps make 0.375 s, so the scale is strictly between 0 and 1; the fourth reaches 0.5 s.
  // As 0.125 is exact in binary, the sum has no rounding error and the scale can be compared with
  // 1 directly.
  for (int i = 0; i < 3; ++i) text.Step(0.125f);
  EXPECT_GT(panel.GetTransform().LocalScale().x, 0);
  EXPECT_LT(panel.GetTransform().LocalScale().x, 1);
  text.Step(0.125f);
  EXPECT_EQ(panel.GetTransform().LocalScale().x, 1);
  EXPECT_EQ(panel.GetTransform().LocalScale().y, 1);
  remote.OnRelease();
  EXPECT_FALSE(text.isVisible);
  for (int i = 0; i < 3; ++i) text.Step(0.125f);
  // isVisible drops at the release, but the object must stay active while it folds, through 0.375
  // s, and is switched off by the step that reaches 0.5 s.
  EXPECT_TRUE(panel.ActiveSelf());
  text.Step(0.125f);
  EXPECT_FALSE(panel.ActiveSelf());
  EXPECT_FALSE(text.inTransition);
}

}  // namespace
