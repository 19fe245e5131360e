// The gift board: the wheels and the bar for a status, the doll nailed and freed with its
// celebration, the guns prize and the host's chat command, and the board's replicated state with
// its saturating numbers and the prize cut to the state's budget.
#include <gtest/gtest.h>

#include "core/save/SavePrefs.h"
#include "levels/GiftProgress.h"
#include "levels/XmasStatus.h"
#include "menus/chat/NetChat.h"
#include "tests/levels/XmasFixture.h"
#include "tests/multiplayer/StreamTestUtil.h"

namespace {

using Multiplayer::TestUtil::Fresh;

// Builds boards on demand, so one test can hold several, such as a host's and a client's. The
// engine owns all the objects; the fixture only keeps plain pointers to them.
class GiftBoard : public xmas_test::XmasFixture {
 protected:
  // The wheels are made first and handed over in order, and only then is OnBuilt called, so the
  // board finds its digits complete. Index 0 becomes the highest digit and index 5 the units.
  GiftProgress& Board() {
    engine::Object& o = engine.CreateObject("Board");
    wheels.clear();
    for (int i = 0; i < GiftProgress::kWheels; ++i) {
      engine::Object& wheel = engine.CreateObject("Digit", &o);
      wheel.AddComponent<GiftProgressDigit>();
      wheels.push_back(&wheel);
    }
    GiftProgress& b = o.AddComponent<GiftProgress>();
    for (engine::Object* w : wheels) b.digits.emplace_back(w);
    b.OnBuilt();
    return b;
  }
  // 300 steps of 0.02 s are 6 s, three times the length of the board's animation, so the shown
  // values have reached their targets.
  static void Settle(GiftProgress& b) {
    for (int i = 0; i < 300; ++i) b.Animate(0.02f);
  }
  // Describes the board built last; each call of Board clears it first.
  std::vector<engine::Object*> wheels;
};

TEST_F(GiftBoard, WheelsCountUpEachWithTheHigherDigitsAndTheBarSpansLastGoalToGoal) {
  // Wheel i wants the total divided by 10^(5-i) without the remainder: 1234 puts 12 on wheel 3 and
  // 123 on wheel 4. The bar is (total - lastGoal) / (goal - lastGoal), here 234 / 1000, held
  // between 0 and 1: a total of 500 below a last goal of 1000 gives 0, and 2500 past a goal of
  // 2000 gives 1. The doll is nailed only while the total is below the goal, so a goal of 0 leaves
  // it free.
  struct Case {
    uint32_t total, goal, lastGoal;
    std::array<float, 6> wheels;
    float bar;
    bool nailed;
  } cases[] = {
      {1234, 2000, 1000, {0, 0, 1, 12, 123, 1234}, 0.234f, true},
      {1234, 0, 0, {0, 0, 1, 12, 123, 1234}, 0.0f, false},
      {999999, 1000000, 0, {9, 99, 999, 9999, 99999, 999999}, 0.999999f, true},
      {500, 2000, 1000, {0, 0, 0, 5, 50, 500}, 0.0f, true},
      {2500, 2000, 1000, {0, 0, 2, 25, 250, 2500}, 1.0f, false},
      {4294967295u, 4294967295u, 4294967294u, {42949, 429496, 4294967, 42949672.0f, 429496729.0f, 4294967295.0f}, 1.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.total);
    // A new board for each case, so no wheel starts from the numbers of the case before.
    GiftProgress& b = Board();
    b.SetValue(c.total, c.goal, c.lastGoal, "hat");
    // The targets are set at once by SetValue; the shown values in current only get there through
    // Animate.
    for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(b.to[i], c.wheels[i]) << "wheel " << i;
    EXPECT_NEAR(b.toProgress, c.bar, 1e-6);
    EXPECT_EQ(b.DollNailed(), c.nailed);
    Settle(b);
    EXPECT_FLOAT_EQ(b.current[5], c.wheels[5]);
    EXPECT_NEAR(b.currentProgress, c.bar, 1e-6);
  }
}

TEST_F(GiftBoard, AChangeAnimatesFromWhatIsShownOverTwoSeconds) {
  GiftProgress& b = Board();
  b.SetValue(1000, 2000, 1000, "hat");
  // Lets the board really show 1000, which the next change then has to take as its starting point.
  Settle(b);
  b.SetValue(1500, 2000, 1000, "hat");
  EXPECT_FLOAT_EQ(b.from[5], 1000.0f);
  // 50 steps are one of the two seconds. An easing that is symmetric about its middle is then
  // exactly half way: 1000 + 500 / 2 is 1250, and the bar has gone from 0 to half of 0.5.
  for (int i = 0; i < 50; ++i) b.Animate(0.02f);
  EXPECT_NEAR(b.current[5], 1250.0f, 0.5f) << "half way after one second (eased in and out)";
  EXPECT_NEAR(b.currentProgress, 0.25f, 1e-4);
  for (int i = 0; i < 50; ++i) b.Animate(0.02f);
  EXPECT_FLOAT_EQ(b.current[5], 1500.0f);
  // The units wheel turns by 36 degrees a count: 1500 counts are whole turns.
  const engine::Quaternion r = wheels[5]->GetTransform().LocalRotation();
  // 1500 times 36 degrees is 54000, or 150 full turns. A whole turn may come out as a quaternion
  // with w of 1 or -1, both the same rotation, hence the absolute value.
  EXPECT_NEAR(std::abs(r.w), 1.0f, 1e-4);
  b.SetValue(1501, 2000, 1000, "hat");
  Settle(b);
  float degrees;
  engine::Vector3 axis;
  wheels[5]->GetTransform().LocalRotation().ToAngleAxis(degrees, axis);
  // 1501 counts are 54036 degrees, 36 past a whole turn.
  EXPECT_NEAR(degrees, 36.0f, 0.05f);
  EXPECT_NEAR(std::abs(axis.z), 1.0f, 1e-4);
}

TEST_F(GiftBoard, ReachingTheGoalFreesTheDollAndCelebratesOnlyWhereTheGameIsRun) {
  // Hosting and playing offline both count as running the game. A plain client frees its doll as
  // well, but starts no celebration and no rocket.
  struct Case {
    bool server, client;
    int celebrations;
  } cases[] = {{true, false, 1}, {false, false, 1}, {false, true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.client ? "client" : c.server ? "host" : "offline");
    SetPeer(c.server, c.client);
    Fireworks& f = MakeFireworks();
    engine.Step();
    GiftProgress& b = Board();
    // The goal has to be shown as still ahead first; a board that starts on a reached goal does
    // not celebrate.
    b.SetValue(1999, 2000, 1000, "hat");
    EXPECT_TRUE(b.DollNailed());
    b.SetValue(2000, 2000, 1000, "hat");
    EXPECT_FALSE(b.DollNailed());
    EXPECT_EQ(b.Celebrations(), c.celebrations);
    EXPECT_EQ(f.projectiles.size(), static_cast<size_t>(c.celebrations)) << "the first rocket goes at once";
    // Removed before the next round builds its own launcher, so each case counts rockets from an
    // empty list.
    engine.DestroyImmediate(f.GetObject());
  }
}

TEST_F(GiftBoard, AStatusAlreadyOnTheNextGoalKeepsTheDollNailedInTheNewPrize) {
  GiftProgress& b = Board();
  b.SetValue(1999, 2000, 1000, "hat");
  // The total has passed the old goal of 2000, but the same status brings the goal of 3000. The
  // old goal is never seen as reached, so there is nothing to celebrate.
  b.SetValue(2001, 3000, 2000, "crown");
  EXPECT_TRUE(b.DollNailed());
  EXPECT_EQ(b.prize, "crown");
  EXPECT_EQ(b.Celebrations(), 0);
  // A prize won without its goal ever being shown ahead (a board that starts on a reached goal)
  // frees the doll but does not celebrate a prize it never showed locked.
  GiftProgress& late = Board();
  late.SetValue(10, 20, 0, "hat");
  late.SetValue(20, 20, 0, "crown");
  EXPECT_FALSE(late.DollNailed());
  EXPECT_EQ(late.Celebrations(), 0);
}

TEST_F(GiftBoard, TheGunsPrizeArmsTheFiguresUnlessTheHostSwitchedThemOff) {
  SetPeer(true, false);
  Fireworks& f = MakeFireworks();
  // The guns are unlocked when the prize is "guns" in any case and the total has reached the goal;
  // the weapons also need the host's switch. The replicated name depends on the switch alone, so
  // GunsLocked is sent even at 1999 of 2000, before anything is unlocked. Otherwise the prize goes
  // out with its spelling untouched.
  struct Case {
    uint32_t total;
    const char* prize;
    bool lobbyGuns;
    bool unlocked, weapons;
    const char* wire;
  } cases[] = {
      {2000, "Guns", true, true, true, "Guns"},
      {2000, "gUNS", true, true, true, "gUNS"},
      {2000, "guns", false, true, false, "GunsLocked"},
      {1999, "Guns", true, false, false, "Guns"},
      {1999, "Guns", false, false, false, "GunsLocked"},
      {2000, "Hat", true, false, false, "Hat"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.prize) + " " + std::to_string(c.total));
    // The boards are new but the fireworks are shared, so a case that expects no weapons after one
    // that had them also checks that the flag is switched off again.
    GiftProgress& b = Board();
    b.lobbyGuns = c.lobbyGuns;
    b.SetValue(c.total, 2000, 1000, c.prize);
    EXPECT_EQ(b.gunsUnlocked, c.unlocked);
    EXPECT_EQ(f.enableWeapons, c.weapons);
    EXPECT_EQ(b.WirePrize(), c.wire);
  }
}

TEST_F(GiftBoard, TheChatCommandFlipsAnnouncesAndStoresTheLobbyGuns) {
  SetPeer(true, false);
  Fireworks& f = MakeFireworks();
  GiftProgress& b = Board();
  b.SetValue(2000, 2000, 1000, "Guns");
  ASSERT_TRUE(f.enableWeapons);
  // Clears the chat, so the announcements searched for below can only come from the two toggles.
  Multiplayer::NetChat::ResetStatics();
  b.LobbyGuns();
  EXPECT_FALSE(b.lobbyGuns);
  EXPECT_FALSE(f.enableWeapons);
  // The fallback of 7 is neither on nor off, so a value that was never stored cannot pass for a
  // stored one.
  EXPECT_EQ(SavePrefs::GetInt(GiftProgress::kLobbyGunsKey, 7), 0);
  EXPECT_NE(Multiplayer::NetChat::Contents().find("lobby guns off"), std::string::npos);
  b.LobbyGuns();
  EXPECT_TRUE(f.enableWeapons);
  EXPECT_EQ(SavePrefs::GetInt(GiftProgress::kLobbyGunsKey, 7), 1);
  EXPECT_NE(Multiplayer::NetChat::Contents().find("lobby guns on"), std::string::npos);
}

TEST_F(GiftBoard, TheHostRegistersGunsWhenItsFirstStatusHasThemAndClientsNever) {
  // The first two rows store 0 and still expect lobbyGuns to be true: the stored choice is taken
  // over only where the command is registered, on a host whose status has the guns prize. The last
  // two rows differ just in the stored value, which then decides.
  struct Case {
    bool server;
    int stored;
    const char* prize;
    bool command, lobbyGuns;
  } cases[] = {
      // The command table lasts the run, so the cases without the command come first.
      {false, 0, "Guns", false, true},
      {true, 0, "Hat", false, true},
      {true, 0, "Guns", true, false},
      {true, 1, "Guns", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.prize) + (c.server ? " host" : " client"));
    SetPeer(c.server, !c.server);
    Fireworks& f = MakeFireworks();
    Multiplayer::NetChat::ResetStatics();
    SavePrefs::SetInt(GiftProgress::kLobbyGunsKey, c.stored);
    // Set before the board exists, so it is there for the board's first frames. The record lists
    // the last goal before the goal, while SetValue takes the goal first.
    GiftService::status = XmasStatus{"", 2000, 1000, 2000, c.prize};
    GiftProgress& b = Board();
    for (int i = 0; i < 3; ++i) engine.Frame(0.02f);
    EXPECT_EQ(b.lobbyGuns, c.lobbyGuns);
    EXPECT_EQ(f.enableWeapons, c.command && c.lobbyGuns) << "the stored choice holds from the start";
    // HelpOf returns null for an unknown name, which makes it a test of whether the command is
    // registered.
    EXPECT_EQ(Multiplayer::NetChat::ServerCommands().HelpOf("guns") != nullptr, c.command);
    EXPECT_EQ(Multiplayer::NetChat::ClientCommands().HelpOf("guns"), nullptr);
    if (c.command) {
      EXPECT_NE(Multiplayer::NetChat::Contents().find("/guns toggle lobby guns"), std::string::npos) << "its help is shown";
      Multiplayer::NetChat::Submit("/GUNS");
      EXPECT_EQ(b.lobbyGuns, !c.lobbyGuns) << "typed in any case";
    }
    // The board goes before the fireworks and the command stays in its table, which sets up the
    // check below: a registered command whose board no longer exists.
    engine.DestroyImmediate(b.GetObject());
    engine.DestroyImmediate(f.GetObject());
    // A command left from a board that is gone does nothing.
    Multiplayer::NetChat::ResetStatics();
    // The chat was cleared just before, because the help line shown earlier holds the searched
    // words too.
    Multiplayer::NetChat::Submit("/guns");
    EXPECT_EQ(Multiplayer::NetChat::Contents().find("lobby guns"), std::string::npos);
  }
  // The toggle in the last case stored 0; this puts the setting back to on for the tests that
  // follow.
  SavePrefs::SetInt(GiftProgress::kLobbyGunsKey, 1);
}

TEST_F(GiftBoard, ItsStateHoldsTheStatusWithNumbersSaturatedAndThePrizeCut) {
  // The numbers stop at 16777215, the largest 24-bit value; wrapping would turn 16777216 into 0
  // and show an empty board. The prize keeps at most 15 bytes: "a prize far too" is exactly 15. In
  // the last row a cut at 15 would leave half of a two-byte letter, so it falls back to 14.
  struct Case {
    uint32_t total, goal, lastGoal;
    std::string prize;
    uint32_t wantTotal, wantGoal, wantLast;
    std::string wantPrize;
  } cases[] = {
      {1234, 2000, 1000, "Guns", 1234, 2000, 1000, "Guns"},
      {16777215, 16777216, 4294967295u, "", 16777215, 16777215, 16777215, ""},
      {1, 2, 0, "a prize far too long for its share", 1, 2, 0, "a prize far too"},
      // A cut never splits a character: the 15th and 16th bytes are one letter.
      {1, 2, 0, "abcdefghijklmn\xC3\xA9", 1, 2, 0, "abcdefghijklmn"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prize);
    GiftProgress& host = Board();
    host.SetValue(c.total, c.goal, c.lastGoal, c.prize);
    auto state = Fresh(), state2 = Fresh(), delta = Fresh(), rebuilt = Fresh();
    // The whole way of a state: the host writes it, packs it as a delta against nothing, the delta
    // is unpacked again and a client board applies the result. Each stream is rewound before it is
    // read, since writing leaves its position at the end.
    host.CollectState(*state);
    state->Seek(0);
    host.CalculateDelta(nullptr, *state, *delta);
    EXPECT_LE(delta->Position(), host.CalculateMaxDeltaSizeInBits());
    delta->Seek(0);
    host.AddDelta(nullptr, *delta, *rebuilt);
    rebuilt->Seek(0);
    // The client role covers just the receiving board. Offline ends it again, so the next round's
    // host board is not built as a client.
    SetPeer(false, true);
    GiftProgress& client = Board();
    client.ApplyState(*rebuilt);
    Offline();
    EXPECT_EQ(client.total, c.wantTotal);
    EXPECT_EQ(client.goal, c.wantGoal);
    EXPECT_EQ(client.lastGoal, c.wantLast);
    EXPECT_EQ(client.prize, c.wantPrize);
    // Against a base equal to it, the delta is one bit.
    host.CollectState(*state2);
    // The base is read as well as the new state, so both have to be rewound.
    state->Seek(0);
    state2->Seek(0);
    auto same = Fresh();
    host.CalculateDelta(state.get(), *state2, *same);
    EXPECT_EQ(Multiplayer::TestUtil::Bits(*same), "0");
  }
}

TEST_F(GiftBoard, TheWorstDeltaFitsItsBudgetAtAnyStartingBit) {
  GiftProgress& host = Board();
  // The largest numbers the state can hold and a prize far over its share, so that every part of
  // the delta is at its longest.
  host.SetValue(16777215, 16777215, 16777215, std::string(200, 'x'));
  for (int offset = 0; offset < 8; ++offset) {
    SCOPED_TRACE(offset);
    auto state = Fresh(), delta = Fresh();
    host.CollectState(*state);
    state->Seek(0);
    // Filler bits move the start of the delta to each of the eight positions within a byte, so
    // padding that depends on alignment would show up. They are subtracted again before the
    // comparison.
    for (int i = 0; i < offset; ++i) delta->Write(true);
    host.CalculateDelta(nullptr, *state, *delta);
    EXPECT_LE(delta->Position() - offset, GiftProgress::kMaxDeltaBits);
  }
}

TEST_F(GiftBoard, ALerpedStateShowsTheNewerOne) {
  GiftProgress& a = Board();
  a.SetValue(1, 10, 0, "old");
  GiftProgress& b = Board();
  b.SetValue(5, 10, 0, "new");
  auto s0 = Fresh(), s1 = Fresh();
  a.CollectState(*s0);
  b.CollectState(*s1);
  s0->Seek(0);
  s1->Seek(0);
  GiftProgress& client = Board();
  // At 0.3 the older state is the nearer one, so neither blending (1 and 5 would give 2.2) nor
  // picking the closer state would pass.
  client.ApplyLerpedState(*s0, *s1, 0.3f);
  EXPECT_EQ(client.total, 5u);
  EXPECT_EQ(client.prize, "new");
}

}  // namespace
