// The network signal (host to clients) and the bridge from value signals into the graph.
#include <gtest/gtest.h>

#include <cmath>

#include "levelkit/MathNodes.h"
#include "levelkit/NetSignal.h"
#include "levelkit/NodeMigrateSignal.h"
#include "multiplayer/NetGame.h"
#include "multiplayer/NetIdentity.h"
#include "multiplayer/NetReplaySeam.h"
#include "tests/levelkit/LevelKitFixture.h"
#include "tests/multiplayer/ReplicationHarness.h"
#include "tests/multiplayer/StreamTestUtil.h"

using namespace FloppetAPI;
using namespace levelkit_test;
using Multiplayer::TestUtil::Fresh;

namespace {

// The client and replay switches are static, so they are put back both before and after each test.
// Otherwise a test that plays the client would change how the next one behaves. Most tests use the
// small graph from Wired: a source node whose output is written by hand, linked to the network
// signal.
class NetSignalTest : public LevelKitFixture {
 protected:
  void SetUp() override {
    LevelKitFixture::SetUp();
    // Clears the role left by earlier tests, so a test starts as offline or host unless it sets
    // isClient itself.
    Multiplayer::NetGame::ResetStatics();
    Multiplayer::NetReplaySeam::isPlaying = false;
    OutsideReset();
  }
  void TearDown() override {
    // The static state is cleared before the base fixture takes the scene down.
    Multiplayer::NetGame::ResetStatics();
    Multiplayer::NetReplaySeam::isPlaying = false;
    LevelKitFixture::TearDown();
  }
  /// A constant source feeding a network signal, both active.
  NetSignal& Wired(SignalMathNegate*& source) {
    source = &Make<SignalMathNegate>("source");
    auto& net = Make<NetSignal>("net");
    // The link is made while both nodes are still inactive, and the source is then activated
    // before the node that reads it.
    Link(net.input, *source, "output");
    Activate(*source);
    Activate(net);
    return net;
  }
};

}  // namespace

TEST_F(NetSignalTest, TheEncoderSendsStepsOf1Over128AndClamps) {
  struct Case {
    float sent, received;
  };
  // Values are sent as whole steps of 1/128 in a signed 9-bit number, -256 to 255, which gives the
  // range -2 to 255/128. So 0.3 * 128 = 38.4 is sent as 38, 5 is cut to 255 steps and -7 to -256
  // steps. The upper end falls one step short of 2.
  for (const Case& c : {Case{0.3f, 38 / 128.0f}, Case{5, 255 / 128.0f}, Case{-2, -2}, Case{-7, -2}, Case{-0.3f, -38 / 128.0f},
                        Case{1.5f, 1.5f}}) {
    SCOPED_TRACE(c.sent);
    auto s = Fresh();
    NetSignal::encoder.CollectState(*s, c.sent);
    EXPECT_EQ(s->Position(), 9) << "the full form is 9 bits";
    // Writing left the position at the end of the data, so the stream is rewound before it is read
    // back.
    s->Seek(0);
    EXPECT_FLOAT_EQ(NetSignal::encoder.ApplyState(*s), c.received);
  }
  // A delta can take more bits than the full 9-bit form, so buffer sizes must be planned with this
  // number.
  EXPECT_EQ(NetSignal::encoder.CalculateMaxDeltaSizeInBits(), 11);
}

TEST_F(NetSignalTest, TheHostPassesItsInputAndAClientOnlyShowsReceivedStates) {
  SignalMathNegate* source = nullptr;
  NetSignal& net = Wired(source);
  source->output.SetValue(0.3f);
  EXPECT_FLOAT_EQ(net.output.value, 0.3f) << "offline or host: the input reaches the output at once";

  auto state = Fresh();
  // Taken while still acting as host, this state stands for the message that the client part of
  // the test receives.
  net.CollectState(*state);

  // The client's copy: a local change of the input does nothing; a state sets the output.
  Multiplayer::NetGame::isClient = true;
  // The input socket still follows its link on a client; what stops is the copy from input to
  // output.
  source->output.SetValue(0.9f);
  EXPECT_FLOAT_EQ(net.input.value, 0.9f);
  EXPECT_FLOAT_EQ(net.output.value, 0.3f);
  state->Seek(0);
  net.ApplyState(*state);
  EXPECT_FLOAT_EQ(net.output.value, 38 / 128.0f);

  // Two states blended.
  auto high = Fresh();
  NetSignal::encoder.CollectState(*high, 1.0f);
  // Both streams have to be rewound, one because it was just written and the other because it was
  // already read once.
  state->Seek(0);
  high->Seek(0);
  // Halfway between 38/128 = 0.296875 and 1 is about 0.648.
  net.ApplyLerpedState(*state, *high, 0.5f);
  EXPECT_NEAR(net.output.value, (38 / 128.0f + 1.0f) * 0.5f, 1e-6f);
}

TEST_F(NetSignalTest, ReplayPlaybackLeavesTheOutputToTheRecording) {
  SignalMathNegate* source = nullptr;
  NetSignal& net = Wired(source);
  // Set after activation, so the change of 0.5 below is what gets held back, and the output keeps
  // the 0 it had.
  Multiplayer::NetReplaySeam::isPlaying = true;
  source->output.SetValue(0.5f);
  EXPECT_FLOAT_EQ(net.output.value, 0.0f);
}

// On both sides the reset first brings back the initial value of 0.25. The host then copies its
// input again, which is 0.5 after the source has negated -0.5, while a client waits for the next
// received state.
TEST_F(NetSignalTest, ALevelResetRestoresTheInitialValueAndOnlyTheHostCopiesTheInputAgain) {
  for (bool client : {false, true}) {
    SCOPED_TRACE(client ? "client" : "host");
    // The role is set before the nodes are made, so their activation already runs in that role.
    Multiplayer::NetGame::isClient = client;
    SignalMathNegate* source = nullptr;
    NetSignal& net = Wired(source);
    net.output.initialValue = 0.25f;
    // 0.75 matches neither expected result, so a reset that left the output alone would fail in
    // both passes.
    net.output.value = 0.75f;  // as shown before the reset
    source->input.initialValue = -0.5f;  // the source negates it to 0.5 in the reset
    SignalManager::BeginReset();
    SignalManager::EndReset();
    EXPECT_FLOAT_EQ(net.output.value, client ? 0.25f : 0.5f);
    // The nodes of one pass must be gone before the next, as the reset is called on the manager
    // for the whole scene.
    engine.DestroyImmediate(net.GetObject());
    engine.DestroyImmediate(source->GetObject());
  }
}

TEST_F(NetSignalTest, TheStateIsTakenFromTheInputNotTheOutput) {
  SignalMathNegate* source = nullptr;
  NetSignal& net = Wired(source);
  source->output.SetValue(1.0f);
  // Input and output now have opposite signs, so the value read back shows which one was sent.
  net.output.value = -1.0f;  // as if a state had been shown
  auto s = Fresh();
  net.CollectState(*s);
  s->Seek(0);
  EXPECT_FLOAT_EQ(NetSignal::encoder.ApplyState(*s), 1.0f);
}

// The bridge copies the signal's value when it is activated and then on each change, until it is
// deactivated.
TEST_F(NetSignalTest, MigrateSignalTakesTheValueSignalIntoTheGraph) {
  engine::Object& so = engine.CreateObject("signal");
  auto& signal = so.AddComponent<SignalBase>();
  signal.SetValue(0.4f);
  auto& bridge = Make<NodeMigrateSignal>("bridge");
  bridge.input.Reset(&signal);
  // -1 differs from the signal's 0.4, so finding 0.4 after activation proves that the value was
  // copied.
  bridge.value.initialValue = bridge.value.value = -1;
  Activate(bridge);
  EXPECT_FLOAT_EQ(bridge.value.value, 0.4f) << "the current value at activation";
  signal.SetValue(0.8f);
  EXPECT_FLOAT_EQ(bridge.value.value, 0.8f);
  // Deactivation must remove the listener. The later change to 0.1 then no longer arrives, and the
  // bridge keeps the last value it took.
  bridge.GetObject().SetActive(false);
  EXPECT_EQ(signal.ListenerCount(), 0u);
  signal.SetValue(0.1f);
  EXPECT_FLOAT_EQ(bridge.value.value, 0.8f);

  auto& unset = Make<NodeMigrateSignal>("unset");
  unset.value.initialValue = unset.value.value = 0.25f;
  Activate(unset);
  EXPECT_FLOAT_EQ(unset.value.value, 0.25f) << "no input: the output stays at its initial value";
}

// --- the replication round trip (the shared harness, run in this program) ---

namespace {

// Makes the object for both ends of the round trip. The input has no link, so the value written by
// RandomiseNetSignal stays until the next write.
void BuildNetSignal(engine::Object& o) {
  o.AddComponent<Multiplayer::NetIdentity>().sceneId = 7;
  o.AddComponent<NetSignal>();
}

// Changes the sender's input between states: in 30% of calls not at all, in 30% by a small step of
// up to 0.05, and otherwise to a new value in -3..3. This covers unchanged, small and large
// differences, and values outside -2..255/128 exercise the clamping.
void RandomiseNetSignal(engine::Object& o, engine::Random& rng) {
  auto* n = o.GetComponent<NetSignal>();
  const float pick = rng.Value();
  if (pick < 0.3f) return;
  n->input.value = pick < 0.6f ? std::fmax(-2.0f, std::fmin(2.0f, n->input.value + rng.Range(-0.05f, 0.05f))) : rng.Range(-3.0f, 3.0f);
}

// Compares the receiver's output with the sender's input, since the state is taken from the input.
// The input is first clamped to what can be sent, so 3 is expected as 255/128. Rounding may then
// cost up to one step of 1/128, with a little extra for float error.
bool SameNetSignal(engine::Object& receiver, engine::Object& sender) {
  const float sent = std::fmax(-2.0f, std::fmin(255 / 128.0f, sender.GetComponent<NetSignal>()->input.value));
  return std::fabs(receiver.GetComponent<NetSignal>()->output.value - sent) < 1 / 128.0f + 1e-6f;
}

// The variable exists so that the registration runs during static initialisation, before the tests
// start; its value is not read here.
const bool registeredNetSignal = Multiplayer::TestUtil::ReplicationHarness::Register(
    {"NetSignal", BuildNetSignal, RandomiseNetSignal, SameNetSignal, 200});

}  // namespace
