// The credits fall: how its state moves on, how slabs are steered under the group, the drag on
// the figures, the replicated state, the building of blocks and scopes from a text, and the
// closing fade with its timings, on figures and scenes built in the test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "character/Floppet.h"
#include "character/FloppetControls.h"
#include "core/AppSate.h"
#include "core/MenuStates.h"
#include "engine/core/Log.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "levels/CreditsBlock.h"
#include "levels/CreditsBlockBucket.h"
#include "levels/CreditsExperience.h"
#include "levels/CreditsFadeOutAndEnd.h"
#include "levels/CreditsGround.h"
#include "levels/CreditsHooks.h"
#include "levels/CreditsLetter.h"
#include "levels/CreditsSteering.h"
#include "levels/CreditsText.h"
#include "levels/CreditsTypes.h"
#include "menus/SubtitleManager.h"
#include "multiplayer/NetGame.h"
#include "multiplayer/NetHost.h"
#include "multiplayer/NetIdentity.h"
#include "multiplayer/NetScope.h"
#include "multiplayer/NetStream.h"
#include "tests/multiplayer/StreamTestUtil.h"
#include "tests/support/ExpectNear.h"

using namespace FloppetAPI;
using Multiplayer::NetStream;
using Multiplayer::TestUtil::Bits;
using Multiplayer::TestUtil::Fresh;
using Multiplayer::TestUtil::StreamPtr;
using S = CreditsState;

namespace {

// Each threshold is strict: the fall goes on below 20, reaches the ground below 2 and ends below
// -20, so the exact values 20, 2 and -20 leave the state alone. One call can pass several steps,
// and a state is never taken back.
TEST(CreditsFall, StateMovesOnWithTheLowestFigure) {
  struct Case {
    S from;
    // Height of the lowest figure over the floor, negative once it is beneath. With the floor at
    // -120, a figure at -105 gives 15 and one at -150 gives -30.
    float d;
    // Needed only for the step from NearGround to Ground. Once in Ground the ending no longer asks
    // for it, as the -20.1 row shows.
    bool onGround;
    S to;
  };
  const Case cases[] = {
      {S::Falling, 20, false, S::Falling},
      {S::Falling, 19.9f, false, S::NearGround},
      {S::Falling, 1.9f, true, S::Ground},  // two steps in one frame
      {S::Falling, -30, true, S::FadeOut},  // all three
      {S::NearGround, 1.9f, false, S::NearGround},
      {S::NearGround, 2, true, S::NearGround},
      {S::NearGround, -50, false, S::NearGround},  // never stood on the floor: no ending
      {S::Ground, -20, false, S::Ground},
      {S::Ground, -20.1f, false, S::FadeOut},
      {S::FadeOut, 500, false, S::FadeOut},  // only forward
      {S::Ground, 100, false, S::Ground},
  };
  for (const Case& c : cases)
    EXPECT_EQ(AdvanceCreditsState(c.from, c.d, c.onGround), c.to) << static_cast<int>(c.from) << " " << c.d;
}

// The arguments are the highest and the lowest height, and the result is the share of the way from
// high to low. The values fit 1 - 10 / span with a floor of 0.5: a span of 30 gives 20 / 30, a
// span of 40 gives 30 / 40. So the target stays 10 m above the lowest figure in a tall group and
// in the middle of a short one, and a span of 0 needs no division.
TEST(CreditsFall, AlignFraction) {
  EXPECT_FLOAT_EQ(CreditsAlignFraction(0, 0), 0.5f);
  EXPECT_FLOAT_EQ(CreditsAlignFraction(20, 0), 0.5f);
  EXPECT_NEAR(CreditsAlignFraction(30, 0), 0.6667f, 1e-4f);
  EXPECT_NEAR(CreditsAlignFraction(100, 60), 0.75f, 1e-5f);
}

TEST(CreditsFall, SlabsGlideUnderTheGroup) {
  // Each pose is a position and a yaw in degrees. The span of 30 gives the fraction 2/3, hence x
  // 20, height 10 and yaw 60 for the target.
  const CreditsFigurePose high{{0, 30, 0}, 0}, low{{30, 0, 0}, 90};
  struct Case {
    const char* name;
    engine::Vector3 at;
    // A snap covers the whole distance in one call instead of a share of it. It does not override
    // the height rule: slabs level with the target, or too close beneath it, stay put even with
    // snap set.
    bool snap;
    bool moves;
    // The height always equals the starting one, because steering changes only x, z and the
    // rotation. Slabs keep their place in the text's vertical order.
    engine::Vector3 to;
  };
  // Target: two thirds of the way from high to low: (20, 10, 0), yaw 60.
  const Case cases[] = {
      {"snap", {0, -50, 0}, true, true, {20, -50, 0}},
      {"far below: 0.3 of the way", {0, -100, 0}, false, true, {6, -100, 0}},
      {"halfway into the range", {0, -52.5f, 0}, false, true, {3, -52.5f, 0}},
      {"within 5 m of the lowest figure", {0, -4, 0}, false, false, {0, -4, 0}},
      {"less than 1 m below the target", {0, 9.5f, 0}, true, false, {0, 9.5f, 0}},
      {"above the target", {0, 15, 0}, true, false, {0, 15, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Vector3 p = c.at;
    engine::Quaternion r = engine::Quaternion::identity();
    // Here the lowest pose comes before the highest, the reverse of CreditsAlignFraction. The last
    // argument is the depth at which a glide reaches its full share of 0.3. The share grows from 0
    // at 5 m below the lowest figure: at 52.5 m it is (52.5 - 5) / (100 - 5) = 0.5 of 0.3, which
    // moves x by 0.15 x 20 = 3.
    EXPECT_EQ(AlignCredits(p, r, low, high, c.snap, 100), c.moves);
    floppet_test::ExpectNear(p, c.to, 1e-3f);
    if (c.snap && c.moves) floppet_test::ExpectNear(r, engine::Quaternion::AngleAxis(60, engine::Vector3::up()), 1e-3f);
    // A call that returns false must leave the rotation untouched as well as the position.
    if (!c.moves) floppet_test::ExpectNear(r, engine::Quaternion::identity());
  }
  // Alone, the figure is the whole group: the slab comes right under it.
  const CreditsFigurePose one{{7, 0, -3}, 0};
  engine::Vector3 p{0, -50, 0};
  engine::Quaternion r = engine::Quaternion::identity();
  EXPECT_TRUE(AlignCredits(p, r, one, one, true, 100));
  floppet_test::ExpectNear(p, {7, -50, -3});
}

// Sets up an offline game in the play state for each test. The network flags, app state, menu
// state, fade flag and game over hook are static and outlive a test, so they are set again here
// rather than trusted to hold their defaults. A test that needs a host or a client changes the
// flags after SetUp has run.
class CreditsRun : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    RegisterCreditsTypes();
    Multiplayer::NetGame::isClient = false;
    Multiplayer::NetGame::isLocal = true;
    MenuStates::Reset();
    AppStatus::Set(AppSate::PlayLevel, false);
    // A fade still marked as running would make Trigger refuse the next one, so the flag is
    // cleared both before and after a test.
    CreditsFadeOutAndEnd::SetFadeInProgress(false);
    gameOvers = 0;
    CreditsHooks::gameOver = [this] { ++gameOvers; };
  }
  void TearDown() override {
    // The hook captures this fixture, which is destroyed after the test. Left in place, it would
    // point to a dead object.
    CreditsHooks::gameOver = nullptr;
    Multiplayer::NetGame::isClient = false;
    Multiplayer::NetGame::isLocal = false;
    AppStatus::Set(AppSate::Startup, false);
    CreditsFadeOutAndEnd::SetFadeInProgress(false);
    engine::Log::SetEcho(true);
  }

  struct Figure {
    Floppet* floppet;
    engine::RigidBody* body;
  };
  Figure AddFigure(engine::Vector3 at) {
    engine::Object& o = engine.CreateObject("Floppet");
    o.GetTransform().SetPosition(at);
    auto& body = o.AddComponent<engine::RigidBody>();
    auto& f = o.AddComponent<Floppet>();
    // The body is entered in the figure's list by hand. The tests read the drag from this same
    // body, so the returned pair lets them check what the experience did to the figure.
    f.rigidbodies.emplace_back(&body);
    return {&f, &body};
  }
  CreditsExperience& Experience(const std::string& text) {
    // Fields are set before the object is built, as the scene loader does.
    engine::Object& o = engine.CreateObject("Credits");
    o.SetActive(false);
    auto& e = o.AddComponent<CreditsExperience>();
    e.content = text;
    // Switching the object on builds the credits, so blocks, buckets and startupDoorY can be read
    // as soon as this returns. The text has to be in place by then, as a second parse adds
    // nothing.
    o.SetActive(true);
    return e;
  }
  static std::string Collect(CreditsExperience& e) {
    StreamPtr s = Fresh();
    e.CollectState(*s);
    return Bits(*s);
  }

  int gameOvers = 0;
  // The member has the same name as the namespace. engine::Object still compiles, because a name
  // before the double colon is looked up among namespaces and types, not variables. The objects
  // live in here, so references returned by the helpers are good until the fixture is destroyed.
  engine::Engine engine;
};

// The floor lies 100 m below the place where the next block would go: -100 without blocks, -120
// with one and -180 with four.
TEST_F(CreditsRun, EmptyTextHasNoBlocksAndTheFloorAtMinusShowAhead) {
  CreditsExperience& e = Experience(" \n\n \n");
  EXPECT_TRUE(e.blocks.empty());
  EXPECT_TRUE(e.buckets.empty());
  EXPECT_FLOAT_EQ(e.startupDoorY, -100);
  EXPECT_FLOAT_EQ(e.topY, 0);
  EXPECT_TRUE(e.parsed);
}

TEST_F(CreditsRun, BlocksAreSpacedAndPackedIntoNamedScopes) {
  // Paragraphs sized so that three share a scope and the fourth opens the next one.
  const int capacity = 8 * Multiplayer::NetHost::CalcMaxPossibleSizeForContainerContentsTier0() -
                       Multiplayer::NetScope::CalculateDeltaPrefixSize(288);
  CreditsBlock probe = CreditsBlock();
  const int empty = probe.CalculateMaxDeltaSizeInBits();
  probe.characters.resize(1);
  // The cost of a letter is measured as a difference, which keeps the test independent of the
  // exact encoding. It holds as long as each letter adds the same number of bits.
  const int perLetter = probe.CalculateMaxDeltaSizeInBits() - empty;
  // Both divisions round down, so three blocks are sure to fit. With a capacity of 3000, 100 bits
  // for an empty block and 30 per letter, this gives 30 letters and 1000 bits a block.
  const int letters = (capacity / 3 - empty) / perLetter;
  ASSERT_GT(letters, 0);
  // Rounding down could leave enough room for a fourth block, and then the expected split into two
  // scopes would be wrong. This check stops the test before that happens.
  ASSERT_GT(4 * (empty + letters * perLetter), capacity);
  const std::string para(static_cast<size_t>(letters), 'a');
  CreditsExperience& e = Experience(para + "\n\n" + para + "\n\n" + para + "\n\n" + para);

  ASSERT_EQ(e.blocks.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(e.blocks[static_cast<size_t>(i)]->lineY, -20.0f * i);
    EXPECT_EQ(e.blocks[static_cast<size_t>(i)]->GetObject().Name(), "CrBlock" + std::to_string(i + 1));
    // Object names and scene ids count from 1, while the vector counts from 0.
    EXPECT_EQ(e.blocks[static_cast<size_t>(i)]->blockId->sceneId, static_cast<uint32_t>(i + 1));
  }
  EXPECT_FLOAT_EQ(e.startupDoorY, -180);
  ASSERT_EQ(e.buckets.size(), 2u);
  EXPECT_EQ(e.buckets[0]->blocks.size(), 3u);
  // Scope ids start at 288, the id used for the prefix size above, so the second scope gets 289.
  EXPECT_EQ(e.buckets[1]->scope->netId, 289u);
  EXPECT_EQ(e.buckets[1]->go->Name(), "LettersScope289");
  EXPECT_TRUE(e.buckets[1]->scope->AllowSuspendCollect());
  EXPECT_TRUE(e.buckets[1]->scope->isStarted);
  EXPECT_EQ(e.blocks[3]->bucket, e.buckets[1].get());
  EXPECT_EQ(e.blocks[3]->GetObject().Parent(), e.buckets[1]->go.Get());
  EXPECT_EQ(e.buckets[1]->scope->list.size(), 1u);

  // Parsing again changes nothing.
  e.ParseContent();
  EXPECT_EQ(e.blocks.size(), 4u);
}

TEST_F(CreditsRun, OversizedParagraphIsLogged) {
  // The capture has to exist before the experience is built, because the error is logged during
  // the build.
  engine::LogCapture log;
  const int capacity = 8 * Multiplayer::NetHost::CalcMaxPossibleSizeForContainerContentsTier0();
  // The single paragraph overfills its scope only while a letter costs about 40 bits or more. A
  // more compact encoding of letters would need a longer text here.
  CreditsExperience& e = Experience(std::string(static_cast<size_t>(capacity / 40), 'a'));
  ASSERT_EQ(e.buckets.size(), 1u);
  // A block too big for a scope still gets one. The negative remainder shows by how much it is
  // over.
  EXPECT_LT(e.buckets[0]->bitsLeft, 0);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "more than one container holds"));
}

// Two calls drive the states: Collecting moves Init to Active and Pausing to Paused, while
// CheckScopes looks at the blocks and moves Active to Pausing or Paused back to Active.
TEST_F(CreditsRun, BucketsPauseWhenAllTheirBlocksAreHidden) {
  CreditsExperience& e = Experience("a\n\nb");
  CreditsBlockBucket& b = *e.buckets[0];
  EXPECT_EQ(b.scopeState, CreditsBlockBucket::State::Init);
  b.Collecting();
  EXPECT_EQ(b.scopeState, CreditsBlockBucket::State::Active);
  e.CheckScopes();
  EXPECT_EQ(b.scopeState, CreditsBlockBucket::State::Pausing);
  // Pausing must still collect. Suspending at once would keep the news that the slabs are hidden
  // from being sent.
  EXPECT_FALSE(b.scope->SuspendCollect());
  b.Collecting();  // the hidden state goes out once more, then the scope rests
  EXPECT_EQ(b.scopeState, CreditsBlockBucket::State::Paused);
  EXPECT_TRUE(b.scope->SuspendCollect());
  e.CheckScopes();
  EXPECT_EQ(b.scopeState, CreditsBlockBucket::State::Paused);
  // One visible block out of two is enough to wake the scope.
  e.blocks[1]->isSpawned = true;
  e.CheckScopes();
  EXPECT_EQ(b.scopeState, CreditsBlockBucket::State::Active);
  EXPECT_FALSE(b.scope->SuspendCollect());
}

TEST_F(CreditsRun, DragAndFigureStatesFollowTheFall) {
  Figure a = AddFigure({0, 50, 0});
  Figure b = AddFigure({0, 40, 0});
  CreditsExperience& e = Experience("a");
  // The figures present now form the group and get the falling drag at once, without a Tick. Later
  // ones join through Tick when they are close enough.
  e.StartingPlaces(true);
  EXPECT_FLOAT_EQ(a.body->Drag(), 0.4f);
  EXPECT_EQ(e.floppetsInLevel.size(), 2u);

  // A latecomer far above the group is no member and gets no drag until it comes near.
  Figure late = AddFigure({0, 200, 0});
  // A value other than the falling drag of 0.4, so that the check after Tick can tell whether the
  // latecomer was touched.
  late.body->SetDrag(0.05f);
  e.Tick();
  EXPECT_FALSE(e.IsMember(*late.floppet));
  EXPECT_FLOAT_EQ(late.body->Drag(), 0.05f);
  late.floppet->GetObject().GetTransform().SetPosition({0, 120, 0});
  e.Tick();
  EXPECT_TRUE(e.IsMember(*late.floppet));
  EXPECT_FLOAT_EQ(late.body->Drag(), 0.4f);

  // The lowest figure nears the floor (-120): landing drag and every figure starts afresh, once.
  b.floppet->GetObject().GetTransform().SetPosition({0, -105, 0});
  e.Tick();
  EXPECT_EQ(e.state, S::NearGround);
  EXPECT_FLOAT_EQ(a.body->Drag(), 0.05f);
  EXPECT_EQ(a.floppet->state, FloppetState::Spawning);
  EXPECT_EQ(late.floppet->state, FloppetState::Spawning);
  // Set by hand so that a second restart would show: if Tick repeated the landing step, the state
  // would be Spawning again.
  a.floppet->state = FloppetState::Idle;
  e.Tick();
  EXPECT_EQ(a.floppet->state, FloppetState::Idle);

  // A reset to another checkpoint changes nothing; to checkpoint 0 the falling drag is back
  // without touching the figures' states.
  e.ResetState(1);
  EXPECT_EQ(e.state, S::NearGround);
  e.ResetState(0);
  EXPECT_EQ(e.state, S::Falling);
  EXPECT_FLOAT_EQ(a.body->Drag(), 0.4f);
  EXPECT_EQ(a.floppet->state, FloppetState::Idle);
}

TEST_F(CreditsRun, SlabsAppearAheadOfTheGroupAndVanishBehindIt) {
  engine::Object& lib = engine.CreateObject("Letters");
  auto& master = engine.CreateObject("a", &lib).AddComponent<CreditsLetter>();
  master.character = U'a';
  auto& text = lib.AddComponent<CreditsText>();
  engine::Object& o = engine.CreateObject("Credits");
  // Built by hand instead of through Experience, because ctext also has to be set before the
  // object is switched on.
  o.SetActive(false);
  auto& e = o.AddComponent<CreditsExperience>();
  e.ctext = &text;
  for (int i = 0; i < 12; ++i) e.content += "a\n\n";
  o.SetActive(true);
  ASSERT_EQ(e.blocks.size(), 12u);
  engine::Object& door = engine.CreateObject("StartupDoor");
  e.startupDoor = &door;
  Figure f = AddFigure({4, 10, 2});
  e.StartingPlaces(true);
  e.Tick();
  // The first frame after the start snaps the floor right under the figure, far below as it is.
  floppet_test::ExpectNear(door.GetTransform().Position(), {4, e.startupDoorY, 2});
  // Shown: slabs from 0 down to -100 exclusive (0 .. -80), each put under the figure.
  for (size_t i = 0; i < e.blocks.size(); ++i) EXPECT_EQ(e.blocks[i]->isSpawned, i <= 4) << i;
  floppet_test::ExpectNear(e.blocks[2]->GetObject().GetTransform().Position(), {4, -40, 2});
  // Slabs are 20 m apart and shown within 100 m of the figure. From -110, slab 0 is 110 m above
  // and goes, slab 1 at -20 is 90 m above and stays, and slab 10 at -200 is 90 m below and
  // appears.
  f.floppet->GetObject().GetTransform().SetPosition({4, -110, 2});
  e.Tick();
  EXPECT_FALSE(e.blocks[0]->isSpawned);  // more than 100 m above the figure
  EXPECT_TRUE(e.blocks[1]->isSpawned);
  EXPECT_TRUE(e.blocks[10]->isSpawned);
}

TEST_F(CreditsRun, ReplicatedStateAndDelta) {
  CreditsExperience& e = Experience("");
  engine::Object& g = engine.CreateObject("Ground");
  auto& ground = g.AddComponent<CreditsGround>();
  EXPECT_EQ(Collect(e), "000");
  e.ground = &ground;
  e.state = S::Ground;
  ground.ChangeState(true);
  // Two bits hold the state, high bit first, and the third tells whether the ground is open:
  // Ground is 10, open is 1. Without a ground the last bit is 0, as in the check before.
  EXPECT_EQ(Collect(e), "101");

  struct Case {
    const char* base;  // null: no base
    const char* full;
    // A single 0 means unchanged; otherwise a 1 is followed by all three bits, so a delta takes at
    // most four. A missing base counts as 000, which is why the first row needs only one bit.
    const char* delta;
  };
  const Case cases[] = {
      {nullptr, "000", "0"},
      {nullptr, "101", "1101"},
      {"101", "101", "0"},
      {"101", "111", "1111"},
      {"000", "001", "1001"},
      {"110", "000", "1000"},
  };
  CreditsExperience& other = Experience("");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.full);
    StreamPtr base = c.base ? Multiplayer::TestUtil::FromBits(c.base) : nullptr;
    StreamPtr full = Multiplayer::TestUtil::FromBits(c.full);
    StreamPtr delta = Fresh();
    other.CalculateDelta(base.get(), *full, *delta);
    EXPECT_EQ(Bits(*delta), c.delta);
    EXPECT_LE(delta->Position(), other.CalculateMaxDeltaSizeInBits());
    StreamPtr d = Multiplayer::TestUtil::FromBits(c.delta);
    // Reading moves a stream's position, so AddDelta gets a newly made base instead of the one
    // CalculateDelta has used.
    StreamPtr base2 = c.base ? Multiplayer::TestUtil::FromBits(c.base) : nullptr;
    StreamPtr result = Fresh();
    other.AddDelta(base2.get(), *d, *result);
    EXPECT_EQ(Bits(*result), c.full);
  }

  // A client takes the state and opens its own ground.
  engine::Object& g2 = engine.CreateObject("Ground");
  auto& clientGround = g2.AddComponent<CreditsGround>();
  other.ground = &clientGround;
  StreamPtr s = Multiplayer::TestUtil::FromBits("011");
  other.ApplyState(*s);
  EXPECT_EQ(other.state, S::NearGround);
  EXPECT_TRUE(clientGround.IsOpen());
}

// Opening the ground makes both halves non-kinematic, so physics can move them, and a reset to
// checkpoint 0 holds them again. A client ignores its own contact and gets the open state through
// ApplyState instead.
TEST_F(CreditsRun, GroundOpensAtTheHostsFirstContactAndClosesAtReset) {
  engine::Object& g = engine.CreateObject("Ground");
  auto& left = engine.CreateObject("Left", &g).AddComponent<engine::RigidBody>();
  auto& right = engine.CreateObject("Right", &g).AddComponent<engine::RigidBody>();
  left.SetIsKinematic(true);
  right.SetIsKinematic(true);
  auto& ground = g.AddComponent<CreditsGround>();
  ground.left = &left;
  ground.right = &right;
  Multiplayer::NetGame::isClient = true;
  ground.OnContactEnter({});
  EXPECT_FALSE(ground.IsOpen());
  Multiplayer::NetGame::isClient = false;
  ground.OnContactEnter({});
  EXPECT_TRUE(ground.IsOpen());
  EXPECT_FALSE(left.IsKinematic());
  EXPECT_FALSE(right.IsKinematic());
  ground.ResetState(0);
  EXPECT_FALSE(ground.IsOpen());
  EXPECT_TRUE(left.IsKinematic());
}

// ---- The closing fade ------------------------------------------------------------------------

class CreditsFade : public CreditsRun {
 protected:
  CreditsFadeOutAndEnd& Fade() { return engine.CreateObject("Credits").AddComponent<CreditsFadeOutAndEnd>(); }
  static void Run(CreditsFadeOutAndEnd& f, float seconds) {
    // The small tolerance keeps rounding in the summed 0.1 steps from adding one step too many:
    // 3.0 seconds are 30 steps, not 31.
    for (float t = 0; t < seconds - 1e-4f; t += 0.1f) f.Step(0.1f);
  }
};

TEST_F(CreditsFade, OfflineLeavesAfterThreePointOneSeconds) {
  CreditsFadeOutAndEnd& f = Fade();
  int called = 0;
  ASSERT_TRUE(f.Trigger([&] { ++called; }));
  EXPECT_EQ(f.state, CreditsFadeOutAndEnd::State::Fading);
  EXPECT_TRUE(CreditsFadeOutAndEnd::FadeInProgress());
  // A refused trigger drops its callback, and the running fade keeps the first one. The flag is
  // static, so a fade is refused on another object too.
  EXPECT_FALSE(f.Trigger([] {}));  // a second while it runs
  EXPECT_FALSE(CreditsFadeOutAndEnd::Trigger(&engine.CreateObject("Other"), [] {}));
  EXPECT_FALSE(CreditsFadeOutAndEnd::Trigger(nullptr, [] {}));
  Run(f, 3.0f);
  EXPECT_EQ(called, 0);
  Run(f, 0.2f);
  EXPECT_EQ(called, 1);
  EXPECT_EQ(gameOvers, 1);
  EXPECT_EQ(f.state, CreditsFadeOutAndEnd::State::WaitThenPause);
  Run(f, 3.1f);
  EXPECT_EQ(f.state, CreditsFadeOutAndEnd::State::ShowPauseEndlessly);
  EXPECT_EQ(called, 1);
}

TEST_F(CreditsFade, HostWaitsFourSeconds) {
  Multiplayer::NetGame::isLocal = false;
  CreditsFadeOutAndEnd& f = Fade();
  // The callback is optional; the game over hook is called without one.
  ASSERT_TRUE(f.Trigger(nullptr));
  Run(f, 3.9f);
  EXPECT_EQ(gameOvers, 0);
  Run(f, 0.2f);
  EXPECT_EQ(gameOvers, 1);
}

// The fade takes 4 seconds and the wait another 10. After 4.1 + 9.8 = 13.9 seconds the client
// still waits, and 0.3 seconds later the pause menu is due.
TEST_F(CreditsFade, ClientWaitsTenSecondsWithTheIndicator) {
  Multiplayer::NetGame::isLocal = false;
  Multiplayer::NetGame::isClient = true;
  AppStatus::Set(AppSate::ClientPlayLevel, false);
  SubtitleManager::SetProgress("loading");
  CreditsFadeOutAndEnd& f = Fade();
  int called = 0;
  ASSERT_TRUE(f.Trigger([&] { ++called; }));
  Run(f, 4.1f);
  EXPECT_EQ(f.state, CreditsFadeOutAndEnd::State::WaitThenPause);
  EXPECT_TRUE(f.ShowingProgress);
  EXPECT_TRUE(SubtitleManager::CheckProgressText(""));
  EXPECT_EQ(called, 0);  // the host decides when the level ends
  EXPECT_EQ(gameOvers, 0);
  Run(f, 9.8f);
  EXPECT_EQ(f.state, CreditsFadeOutAndEnd::State::WaitThenPause);
  Run(f, 0.3f);
  EXPECT_EQ(f.state, CreditsFadeOutAndEnd::State::ShowPauseEndlessly);
  // From now on the pause menu is up in every frame without another menu, however often closed.
  f.Step(0.1f);
  EXPECT_EQ(MenuStates::state, MenuSystemState::PauseMenu);
  MenuStates::state = MenuSystemState::Inactive;
  f.Step(0.1f);
  EXPECT_EQ(MenuStates::state, MenuSystemState::PauseMenu);
  MenuStates::state = MenuSystemState::MainMenu;
  f.Step(0.1f);
  EXPECT_EQ(MenuStates::state, MenuSystemState::MainMenu);
  // TearDown does not reset the menus, so the main menu set above would otherwise remain for tests
  // outside this fixture.
  MenuStates::Reset();
}

TEST_F(CreditsFade, LeavingThePlayStateCancels) {
  CreditsFadeOutAndEnd& f = Fade();
  EXPECT_TRUE(CreditsFadeOutAndEnd::IsFadeAllowed());
  ASSERT_TRUE(f.Trigger(nullptr));
  AppStatus::Set(AppSate::Menu, false);
  f.Step(0.1f);
  EXPECT_EQ(f.state, CreditsFadeOutAndEnd::State::Off);
  EXPECT_FALSE(CreditsFadeOutAndEnd::FadeInProgress());
  EXPECT_FALSE(f.Enabled());
  EXPECT_FALSE(f.Trigger(nullptr));  // outside the play states nothing starts
  AppStatus::Set(AppSate::ServerPlayLevel, false);
  EXPECT_TRUE(f.Trigger(nullptr));
  f.Cancel();
  EXPECT_EQ(f.state, CreditsFadeOutAndEnd::State::Off);
  // Far longer than any fade here, to show that a cancelled one does not end the game later.
  Run(f, 10);
  EXPECT_EQ(gameOvers, 0);
}

TEST_F(CreditsFade, TheFallEndsInTheFadeAndTheExperienceFreezes) {
  Figure a = AddFigure({0, -150, 0});
  CreditsExperience& e = Experience("a");
  e.StartingPlaces(true);
  // Set by hand because this figure has never touched the floor, and from NearGround the fall
  // would not end without that. The figure is 30 m below the floor at -120, past the limit of 20,
  // so one Tick starts the fade.
  e.state = S::Ground;
  e.Tick();
  EXPECT_EQ(e.state, S::FadeOut);
  auto* fade = e.GetObject().GetComponent<CreditsFadeOutAndEnd>();
  ASSERT_TRUE(fade);
  EXPECT_EQ(fade->state, CreditsFadeOutAndEnd::State::Fading);
  // Offline the fade ends after 3.1 seconds. Its callback marks the credits as finished, stops the
  // drag and hides the blocks.
  Run(*fade, 3.2f);
  EXPECT_TRUE(e.hasFinishedCredits);
  EXPECT_TRUE(e.skipDrag);
  EXPECT_FALSE(e.blocks[0]->GetObject().ActiveSelf());
  EXPECT_EQ(gameOvers, 1);
  // Back before the ending (a reset): the fade is cancelled.
  e.ResetState(0);
  EXPECT_EQ(fade->state, CreditsFadeOutAndEnd::State::Off);
  (void)a;
}

}  // namespace
