// Runs every registered replicated component through collect -> delta (with and without a base)
// -> add delta -> apply, checking bits and consumed lengths. Components register their cases from
// their own test files (ReplicationHarness.h); the cases here cover the test behaviours.
#include <gtest/gtest.h>

#include <cmath>

#include "multiplayer/NetIdentity.h"
#include "tests/multiplayer/ReplicationHarness.h"
#include "tests/multiplayer/ReplicationTestBehaviors.h"
#include "tests/multiplayer/StreamTestUtil.h"

namespace Multiplayer {
namespace {

using TestUtil::Bits;
using TestUtil::Fresh;
using TestUtil::FloatBehavior;
using TestUtil::PositionBehavior;
using TestUtil::ReplicationCase;
using TestUtil::ReplicationHarness;
using TestUtil::StreamPtr;

// Sender and receiver are both built by this function, which gives them the same components in the
// same order.
void BuildFloatAndPosition(engine::Object& o) {
  o.AddComponent<NetIdentity>().sceneId = 3;
  o.AddComponent<FloatBehavior>();
  o.AddComponent<PositionBehavior>();
}

void RandomiseFloatAndPosition(engine::Object& o, engine::Random& rng) {
  auto* f = o.GetComponent<FloatBehavior>();
  auto* p = o.GetComponent<PositionBehavior>();
  // Often unchanged, sometimes a small step, sometimes a jump: every delta form gets used.
  const float pick = rng.Value();
  // Returning early keeps the previous values, so about three rounds in ten compare two identical
  // states and exercise the unchanged form.
  if (pick < 0.3f) return;
  if (pick < 0.7f) {
    // One step of the scalar is 10 / 32768, so 0.01 is about 33 steps: just past the 6-bit tier's
    // 31 and well inside the 10-bit one. The limit of 9.9 keeps values below the range of 10,
    // where quantising would clamp them.
    f->value = std::fmax(-9.9f, std::fmin(9.9f, f->value + rng.Range(-0.01f, 0.01f)));
    p->value = p->value + engine::Vector3(rng.Range(-0.05f, 0.05f), 0.0f, rng.Range(-0.05f, 0.05f));
  } else {
    f->value = rng.Range(-9.9f, 9.9f);
    p->value = rng.InsideUnitSphere() * 90.0f;
  }
}

// Tolerances follow the encoders' steps. The scalar may be off by one step of 10 / 32768. For the
// position, an error under one step per axis adds up to less than 1.74 steps in length, hence the
// factor of two.
bool SameFloatAndPosition(engine::Object& a, engine::Object& b) {
  auto* fa = a.GetComponent<FloatBehavior>();
  auto* fb = b.GetComponent<FloatBehavior>();
  auto* pa = a.GetComponent<PositionBehavior>();
  auto* pb = b.GetComponent<PositionBehavior>();
  return std::fabs(fa->value - fb->value) <= 10.0f / 32768.0f + 1e-6f &&
         (pa->value - pb->value).Magnitude() <= 100.0f / 131072.0f * 2.0f;
}

// The constant exists for its initialiser, which registers the case before the tests run. Cases()
// creates its list on first use, so the order in which source files initialise does not matter.
const bool registeredTestBehaviours = ReplicationHarness::Register(
    ReplicationCase{"FloatAndPosition", BuildFloatAndPosition, RandomiseFloatAndPosition, SameFloatAndPosition, 200});

// The cursor stays at the end of the state, and CheckDelta takes that position as the state's
// size.
StreamPtr CollectOf(NetIdentity& id) {
  StreamPtr s = Fresh();
  id.CollectState(*s);
  return s;
}

// Both streams must arrive with their cursors at the end of their states. They end up there again,
// which lets the same state1 serve a second call. A null base tests the delta against the
// components' start values.
void CheckDelta(const ReplicationCase& c, NetIdentity& sender, NetIdentity& receiver, engine::Object& senderObj,
                engine::Object& receiverObj, NetStream* base, NetStream& state1) {
  const int baseBits = base ? base->Position() : 0;
  const int stateBits = state1.Position();
  if (base) base->Seek(0);
  state1.Seek(0);
  StreamPtr delta = Fresh();
  sender.CalculateDelta(base, state1, *delta);
  // Components read one after another from a shared stream, so one that consumes too much or too
  // little would shift every field behind it.
  EXPECT_EQ(state1.Position(), stateBits) << c.name << ": CalculateDelta read of the new state";
  if (base) {
    EXPECT_EQ(base->Position(), baseBits) << c.name << ": CalculateDelta read of the base";
  }
  const int written = delta->Position();
  EXPECT_LE(written, sender.CalculateMaxDeltaSizeInBits()) << c.name << ": delta above its worst case";

  delta->Seek(0);
  // CalculateDelta has moved the base's cursor to its end, so it has to be rewound before AddDelta
  // reads the same state.
  if (base) base->Seek(0);
  StreamPtr result = Fresh();
  receiver.AddDelta(base, *delta, *result);
  EXPECT_EQ(delta->Position(), written) << c.name << ": AddDelta consumed other than the delta's bits";
  if (base) {
    EXPECT_EQ(base->Position(), baseBits) << c.name << ": AddDelta read of the base";
  }
  // Bits covers what lies before the cursor, so it must stand at the end for the comparison to
  // span the whole state.
  state1.Seek(stateBits);
  EXPECT_EQ(Bits(*result), Bits(state1)) << c.name << (base ? " (with base)" : " (without base)");

  result->Seek(0);
  receiver.ApplyState(*result);
  EXPECT_EQ(result->Position(), stateBits) << c.name << ": ApplyState consumed other than a full state";
  EXPECT_TRUE(c.equal(receiverObj, senderObj)) << c.name << ": the applied state differs";
}

TEST(ReplicationRoundTrip, EveryRegisteredComponentRoundTripsBitExact) {
  // Without this, an empty registry would let the loop below pass without checking anything.
  ASSERT_FALSE(ReplicationHarness::Cases().empty());
  for (const ReplicationCase& c : ReplicationHarness::Cases()) {
    SCOPED_TRACE(c.name);
    engine::Engine engine;
    engine::Object& senderObj = engine.CreateObject("sender");
    engine::Object& receiverObj = engine.CreateObject("receiver");
    c.build(senderObj);
    c.build(receiverObj);
    auto* sender = senderObj.GetComponent<NetIdentity>();
    auto* receiver = receiverObj.GetComponent<NetIdentity>();
    ASSERT_NE(sender, nullptr);
    ASSERT_NE(receiver, nullptr);
    sender->StartNetwork();
    receiver->StartNetwork();
    ASSERT_FALSE(sender->behaviors.empty());

    engine::Random rng(20261227);
    // HasFailure covers the whole test, so the first failure ends this case's rounds and leaves
    // later cases with none.
    for (int round = 0; round < c.rounds && !HasFailure(); ++round) {
      c.generate(senderObj, rng);
      StreamPtr state0 = CollectOf(*sender);
      // The second draw starts from the first one's values, so small moves give small deltas. It
      // also leaves senderObj showing state1, which CheckDelta compares with the receiver.
      c.generate(senderObj, rng);
      StreamPtr state1 = CollectOf(*sender);
      EXPECT_EQ(state0->Position(), state1->Position()) << "a full state has one layout in every frame";

      CheckDelta(c, *sender, *receiver, senderObj, receiverObj, nullptr, *state1);
      CheckDelta(c, *sender, *receiver, senderObj, receiverObj, state0.get(), *state1);

      const int bits = state1->Position();
      state0->Seek(0);
      state1->Seek(0);
      // Only consumption is checked here, not the blended value. Both streams must advance by a
      // full state even where a component shows just one of them, as a position does on a jump.
      receiver->ApplyLerpedState(*state0, *state1, 0.5f);
      EXPECT_EQ(state0->Position(), bits) << "ApplyLerpedState read of state0";
      EXPECT_EQ(state1->Position(), bits) << "ApplyLerpedState read of state1";
    }
  }
}

}  // namespace
}  // namespace Multiplayer
