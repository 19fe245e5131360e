// The figure's head under water: the dive clock and drowning, the bubbles, the near-drowning
// achievement, the underwater sound, what a client does, and the replicated two-bit state.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "character/FloppetHead.h"
#include "character/FloppetHooks.h"
#include "character/IHeadSounds.h"
#include "multiplayer/NetIdentity.h"
#include "multiplayer/NetReplaySeam.h"
#include "multiplayer/NetScope.h"
#include "tests/character/FigureFixture.h"
#include "tests/character/WaterFixture.h"
#include "tests/multiplayer/StreamTestUtil.h"

using Multiplayer::TestUtil::Bits;
using Multiplayer::TestUtil::Fresh;
using Multiplayer::TestUtil::FromBits;
using water_test::FlatWater;

namespace {

/// Records what the head plays.
class FakeSounds : public engine::Component, public IHeadSounds {
 public:
  bool playing = false;
  // Letter of the loop variant in use. SwitchUnderwater changes it without an entry in calls, so a
  // switch shows only through the letter that the next stop records.
  char16_t choice = u'A';
  std::vector<std::string> calls;
  std::vector<float> bubblePitches;
  bool UnderwaterPlaying() override { return playing; }
  void PlayUnderwater() override {
    playing = true;
    calls.push_back("play");
  }
  // Logs the letter in force at the moment of the stop, which makes the order of switch and stop
  // visible: a switch to B made after the stop would still be logged as "stop on A".
  void StopUnderwater() override {
    playing = false;
    calls.push_back(std::string("stop on ") + static_cast<char>(choice));
  }
  void SwitchUnderwater(char16_t c) override { choice = c; }
  void PlayBubble(const engine::Vector3&, float volume, float pitch) override {
    EXPECT_FLOAT_EQ(volume, 1.0f);
    bubblePitches.push_back(pitch);
  }
};

// Seconds per tick. Dive times are sums of this step, so the drowning times below are compared
// with a tolerance of two ticks.
constexpr float kDt = 0.01f;

// A figure whose head part carries the FloppetHead under test, beside a lake of fixed depth.
// Physics plays no part in a dive: the cases call OnEnterBody and OnLeaveBody themselves, set the
// depth by hand and advance time through Tick.
class HeadTest : public figure_test::FigureTest {
 protected:
  void SetUp() override {
    FigureTest::SetUp();
    calls.clear();
    // The hooks are static and these lambdas capture this, so TearDown has to clear them before
    // the fixture is gone.
    FloppetHooks::drown = [this](Floppet& f) {
      EXPECT_EQ(&f, figure) << "the drowned figure is the head's own";
      calls.push_back("IncreaseDrownCount");
    };
    FloppetHooks::unlockAchievement = [this](const std::string& id) { calls.push_back("Unlock(" + id + ")"); };
    figure = &Make();
    engine::Object& headPart = *figure->ragdoll->partHead.transform;
    head = &headPart.AddComponent<FloppetHead>();
    sounds = &engine.CreateObject("Sounds").AddComponent<FakeSounds>();
    head->floppetAudio = sounds;
    water = &engine.CreateObject("Lake").AddComponent<FlatWater>();
    water->canDrown = true;
    water->fixedDepth = 1.0f;
  }
  void TearDown() override {
    FloppetHooks::drown = nullptr;
    FloppetHooks::unlockAchievement = nullptr;
    Multiplayer::NetReplaySeam::isPlaying = false;
    FigureTest::TearDown();
  }
  // Counts since the last calls.clear(), not since the start of a case, so loops over several
  // cases clear the list first.
  int Count(const std::string& call) const {
    const auto& c = calls;
    return static_cast<int>(std::count(c.begin(), c.end(), call));
  }
  /// Ticks until the figure drowns (or `limit` seconds pass); the dive time it took.
  float TimeToDrown(float limit) {
    // Stops on the first drowning recorded in calls. With an old one still in the list it returns
    // 0 without a single tick; if nothing drowns it returns about `limit`.
    float t = 0;
    while (t < limit && Count("IncreaseDrownCount") == 0) {
      head->Tick(kDt);
      t += kDt;
    }
    return t;
  }
  void Dive(float seconds) {
    // The added 0.5 rounds to the nearest tick count. A quotient such as 0.99 / 0.01 may come out
    // just under 99 in float, and plain truncation would then lose a tick.
    for (int i = 0; i < static_cast<int>(seconds / kDt + 0.5f); ++i) head->Tick(kDt);
  }

  /// The reports the head made through the figure's hooks, in order.
  std::vector<std::string> calls;
  Floppet* figure = nullptr;
  FloppetHead* head = nullptr;
  FakeSounds* sounds = nullptr;
  FlatWater* water = nullptr;
};

TEST_F(HeadTest, TheDiveClockDrownsFasterInDeepWater) {
  struct Case {
    float depth, drownsAfter;
  };
  // Depth 4 uses up the ten seconds of air in 2 s, five times the usual pace, while depth 3 still
  // takes the full 10 s, so the faster clock starts somewhere beyond 3.
  for (const Case& k : {Case{1, 10}, Case{4, 2}, Case{3, 10}}) {
    SCOPED_TRACE(testing::Message() << "depth " << k.depth);
    calls.clear();
    water->fixedDepth = k.depth;
    head->OnEnterBody(water);
    const float t = TimeToDrown(30);
    EXPECT_NEAR(t, k.drownsAfter, 2 * kDt);
    EXPECT_EQ(Count("IncreaseDrownCount"), 1) << "the level runner is told of the drowning";
    EXPECT_EQ(head->underwaterState, FloppetHead::Drowned);
    EXPECT_EQ(head->diveTime, 0.0f);
    // Leaving the water and ticking once brings the state from Drowned back to Above, so the next
    // depth starts as a new dive.
    head->OnLeaveBody(water);
    head->Tick(kDt);
    EXPECT_EQ(head->underwaterState, FloppetHead::Above);
  }
}

TEST_F(HeadTest, OnlyADrownableBodyWithTheHeadUnderItsSurfaceCounts) {
  struct Case {
    const char* name;
    bool canDrown;
    float depth;
    float dt;
  };
  const std::vector<Case> cases = {
      {"a body that cannot drown", false, 2, kDt},
      {"the head above the surface", true, -0.1f, kDt},
      {"exactly at the surface", true, 0, kDt},
      {"a paused game", true, 2, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    water->canDrown = k.canDrown;
    water->fixedDepth = k.depth;
    head->OnEnterBody(water);
    // Two seconds of ticks, or 200 ticks of zero length in the paused case; the clock must not
    // have moved at all.
    for (int i = 0; i < 200; ++i) head->Tick(k.dt);
    EXPECT_EQ(head->diveTime, 0.0f);
    EXPECT_EQ(Count("IncreaseDrownCount"), 0);
    head->OnLeaveBody(water);
  }
  // A drownable body entered after another one still counts.
  FlatWater& shallows = engine.CreateObject("Shallows").AddComponent<FlatWater>();
  shallows.fixedDepth = -5.0f;
  water->canDrown = true;
  water->fixedDepth = 1.0f;
  // The shallows go in first and the head is 5 above their surface. A head that looked only at the
  // first body it entered would miss the lake and leave the clock at 0.
  head->OnEnterBody(&shallows);
  head->OnEnterBody(water);
  head->Tick(kDt);
  EXPECT_FLOAT_EQ(head->diveTime, kDt);
  EXPECT_EQ(head->underwaterState, FloppetHead::Under);
}

TEST_F(HeadTest, BubblesRiseInPitchEveryHalfSecondAfterTheFirst) {
  head->OnEnterBody(water);
  head->Tick(kDt);
  ASSERT_EQ(sounds->bubblePitches.size(), 1u) << "the first bubble at the first underwater frame";
  EXPECT_FLOAT_EQ(sounds->bubblePitches[0], 0.9f);
  // Surfacing: the next dive waits a second for its first bubble, then one every half second.
  head->OnLeaveBody(water);
  // The tick outside the water is what ends the dive; without it the head would leave and enter
  // again unnoticed.
  head->Tick(kDt);
  sounds->bubblePitches.clear();
  head->OnEnterBody(water);
  Dive(0.99f);
  EXPECT_TRUE(sounds->bubblePitches.empty());
  Dive(0.03f);
  ASSERT_EQ(sounds->bubblePitches.size(), 1u);
  // Pitch is 0.9 plus 0.2 times the share of the ten seconds used: at 1 s that is 0.9 + 0.2 x 0.1
  // = 0.92.
  EXPECT_NEAR(sounds->bubblePitches[0], 0.9f + 0.2f * 0.1f, 1e-5f);
  // 99 + 3 + 897 ticks make 999, one short of the 10 s at which the figure would drown and the
  // clock return to 0.
  Dive(8.97f);  // to 9.99 s
  // Bubbles at 1, 1.5, ... 9.5 s of dive time; the last near 1.1.
  ASSERT_EQ(sounds->bubblePitches.size(), 18u);
  // Half a second is 0.05 of the ten, so neighbouring bubbles differ by 0.01 in pitch.
  for (size_t i = 1; i < sounds->bubblePitches.size(); ++i)
    EXPECT_NEAR(sounds->bubblePitches[i] - sounds->bubblePitches[i - 1], 0.2f * 0.05f, 1e-4f);
  EXPECT_NEAR(sounds->bubblePitches.back(), 0.9f + 0.2f * 0.95f, 1e-4f);
}

TEST_F(HeadTest, SurfacingInTheLastMomentUnlocksTheNearDrowning) {
  struct Case {
    float dive;
    bool unlocks;
  };
  // 9.6 s and 9.4 s bracket the point from which surfacing counts as a near miss.
  for (const Case& k : {Case{9.6f, true}, Case{9.4f, false}, Case{3, false}}) {
    SCOPED_TRACE(testing::Message() << "surfacing after " << k.dive);
    calls.clear();
    head->OnEnterBody(water);
    Dive(k.dive);
    head->OnLeaveBody(water);
    head->Tick(kDt);
    EXPECT_EQ(Count("Unlock(ACH_WATER_ALMOST_DROWN)"), k.unlocks ? 1 : 0);
  }
  calls.clear();
  head->OnEnterBody(water);
  TimeToDrown(11);
  EXPECT_EQ(Count("IncreaseDrownCount"), 1);
  EXPECT_EQ(Count("Unlock(ACH_WATER_ALMOST_DROWN)"), 0) << "drowning is not a near miss";
}

TEST_F(HeadTest, TheUnderwaterLoopFollowsTheHeadAndDrowningStopsItOnB) {
  head->OnEnterBody(water);
  head->Tick(kDt);
  EXPECT_TRUE(sounds->playing);
  water->fixedDepth = -0.2f;  // surfaced, still in the body
  head->Tick(kDt);
  EXPECT_FALSE(sounds->playing);
  EXPECT_EQ(sounds->calls, (std::vector<std::string>{"play", "stop on A"}));
  water->fixedDepth = 1.0f;
  sounds->calls.clear();
  TimeToDrown(11);
  // The stop must be logged with B, so the switch comes before it; the check on choice then shows
  // the switch back to A afterwards.
  EXPECT_EQ(sounds->calls, (std::vector<std::string>{"play", "stop on B"}));
  EXPECT_EQ(sounds->choice, u'A') << "left on A for the next dive";
}

TEST_F(HeadTest, AClientOrAReplayOnlyMirrorsTheHostsState) {
  struct Case {
    const char* name;
    bool client, replay;
  };
  for (const Case& k : {Case{"client", true, false}, Case{"replay", false, true}}) {
    SCOPED_TRACE(k.name);
    Multiplayer::NetGame::isClient = k.client;
    Multiplayer::NetReplaySeam::isPlaying = k.replay;
    head->OnEnterBody(water);
    water->fixedDepth = 5.0f;
    // Long enough to drown a host's figure, which at depth 4 lasts only 2 s, so an untouched clock
    // here is no accident of timing.
    Dive(5);
    EXPECT_EQ(Count("IncreaseDrownCount"), 0) << "never drowns the figure itself";
    EXPECT_EQ(head->diveTime, 0.0f);
    EXPECT_TRUE(sounds->bubblePitches.empty());
    // The host's states switch the sound.
    auto under = FromBits("01");
    head->ApplyState(*under);
    EXPECT_TRUE(sounds->playing);
    // Only a change of state touches the sound: the same state again leaves it as it is.
    sounds->playing = false;
    // Applying a state reads its two bits, hence a new stream. The playing flag was cleared by
    // hand so that the fake alone cannot hide a second call, and the count of "play" entries must
    // stay at one.
    auto again = FromBits("01");
    head->ApplyState(*again);
    EXPECT_EQ(std::count(sounds->calls.begin(), sounds->calls.end(), "play"), 1);
    auto drowned = FromBits("10");
    head->ApplyState(*drowned);
    EXPECT_FALSE(sounds->playing);
    EXPECT_EQ(head->underwaterState, FloppetHead::Drowned);
    head->OnLeaveBody(water);
    // Back to Above, so that "01" is again a change of state in the next case; the sound calls are
    // cleared for the same reason, as the count expects exactly one "play".
    head->ResetState(0);
    sounds->calls.clear();
    Multiplayer::NetGame::isClient = false;
    Multiplayer::NetReplaySeam::isPlaying = false;
  }
}

TEST_F(HeadTest, TheStateIsTwoBitsInFullAndInEveryDelta) {
  EXPECT_EQ(head->CalculateMaxDeltaSizeInBits(), 2);
  head->underwaterState = FloppetHead::Drowned;
  auto full = Fresh();
  head->CollectState(*full);
  EXPECT_EQ(Bits(*full), "10");
  // A delta carries the new state whole, also when nothing changed.
  struct Case {
    const char* base;  // null: no base frame
    const char* next;
  };
  for (const Case& k : {Case{"01", "10"}, Case{"10", "10"}, Case{nullptr, "01"}}) {
    SCOPED_TRACE(k.next);
    auto base = k.base ? FromBits(k.base) : nullptr;
    auto next = FromBits(k.next);
    auto delta = Fresh();
    head->CalculateDelta(base.get(), *next, *delta);
    EXPECT_EQ(Bits(*delta), k.next);
    // Exactly two bits are consumed, which keeps whatever follows in the same stream aligned.
    EXPECT_EQ(next->Position(), 2);
    if (base) {
      EXPECT_EQ(base->Position(), 2) << "the base is read past";
    }
    delta->Seek(0);
    // CalculateDelta has already read the first base to its end, so AddDelta gets a new stream
    // with the same bits.
    auto base2 = k.base ? FromBits(k.base) : nullptr;
    auto result = Fresh();
    head->AddDelta(base2.get(), *delta, *result);
    EXPECT_EQ(Bits(*result), k.next);
  }
  // Blending takes the newer state and reads past the older.
  head->underwaterState = FloppetHead::Above;
  auto s0 = FromBits("10");
  auto s1 = FromBits("01");
  // At 0.2 the blend lies nearer the older state, Drowned, yet the newer one, Under, is taken.
  // Starting from Above shows that the value came from the stream.
  head->ApplyLerpedState(*s0, *s1, 0.2f);
  EXPECT_EQ(head->underwaterState, FloppetHead::Under);
  EXPECT_EQ(s0->Position(), 2);
  head->ResetState(3);
  EXPECT_EQ(head->underwaterState, FloppetHead::Above);
  EXPECT_TRUE(sounds->playing) << "a reset leaves the sound alone";
}

TEST_F(HeadTest, TheHostRaisesEachBubbleAndReceiversPlayIt) {
  engine::Object& scopeObject = engine.CreateObject("Players");
  auto& scope = scopeObject.AddComponent<Multiplayer::NetScope>();
  scope.netId = 3;
  engine::Object& headPart = head->GetObject();
  headPart.AddComponent<Multiplayer::NetIdentity>().sceneId = 1;
  // The head under the scope, as a figure under its player.
  figure->GetObject().SetParent(&scopeObject, true);
  // The head's identity and its place under the scope are set up before this call; afterwards the
  // bubble event must have a nonzero id.
  scope.StartNetwork(true);
  ASSERT_NE(head->evtBubble, 0u);
  Multiplayer::NetGame::isServer = true;
  head->OnEnterBody(water);
  water->fixedDepth = 4.0f;
  Dive(1.1f);  // 5.5 s of dive time at five times the pace: a bubble at 0, then every 0.5
  // Copied because the same fake later records the receiver's bubbles and is cleared before that.
  const std::vector<float> hostPitches = sounds->bubblePitches;
  ASSERT_GE(hostPitches.size(), 2u);
  ASSERT_NE(scope.eventStream, nullptr);
  // Moves the raised events out of eventStream into the frame queue, from which the test takes
  // them as a receiver would get them.
  scope.CollectFrame(5, 5);
  Multiplayer::NetStream* events = nullptr;
  {
    std::lock_guard lock(scope.frames.framesLock);
    ASSERT_EQ(scope.frames.eventQueue.size(), 1u);
    events = scope.frames.eventQueue.front().stream;
  }
  // The same scope and head now act as the receiving side, so the pitches pass through the real
  // encoding and decoding.
  Multiplayer::NetGame::isServer = false;
  Multiplayer::NetGame::isClient = true;
  sounds->bubblePitches.clear();
  // Back to the first bit, since delivery reads from the current position.
  events->Seek(0);
  scope.DeliverEvents(*events);
  ASSERT_EQ(sounds->bubblePitches.size(), hostPitches.size());
  // The event carries the phase, not the pitch. The pitch spans 0.2 over the whole phase, so one
  // phase step of 1/128 shifts it by at most 0.2 / 128, about 0.0016.
  for (size_t i = 0; i < hostPitches.size(); ++i)
    EXPECT_NEAR(sounds->bubblePitches[i], hostPitches[i], 0.2f / 128) << "phase quantised to 1/128";
  EXPECT_EQ(scope.eventStream, nullptr) << "a receiver does not raise it again";
}

}  // namespace
