// The scheduler: phases and queue order, the pass limit, the reset bracket and the scheduler's
// own life across scene loads.
#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "levelkit/SignalManager.h"
#include "tests/levelkit/LevelKitFixture.h"
#include "tests/levelkit/TestNodes.h"

using namespace FloppetAPI;
using namespace levelkit_test;

namespace {

// Drives the scheduler through probe nodes linked to one another, and reads back what ran and in
// which order. A test writes an output or marks a node dirty; nodes whose queue is above the
// current phase then wait until engine.Step or engine.Frame raises it. Phase, reset flags and
// instance are static members of the scheduler, so they are shared by all nodes of a test. Tests
// about ordinary running call OutsideReset first, because start-up leaves the reset flags set; the
// two bracket tests skip that call and begin from those flags.
class SignalManagerTest : public LevelKitFixture {
 protected:
  void SetUp() override {
    LevelKitFixture::SetUp();
    RegisterTestNodes();
  }
  std::pair<Probe&, Probe&> MakeRunawayPair(NodePriority priority);
  /// A probe fed by `source.out`, of the given priority, logging into `log`.
  Probe& Fed(Probe& source, const std::string& name, NodePriority p) {
    // Priority, log and link are set before Activate, so the node is complete when it joins the
    // graph. The log pointer refers to the fixture's vector, so all nodes made here write into one
    // common order.
    Probe& n = Make<Probe>(name);
    n.priority = p;
    n.log = &log;
    Link(n.in, source, "out");
    Activate(n);
    return n;
  }
  std::vector<std::string> log;
};

}  // namespace

TEST_F(SignalManagerTest, EachPriorityRunsInItsPhase) {
  OutsideReset();
  auto& src = Make<Probe>("Src");
  Activate(src);
  Fed(src, "Frame", NodePriority::Frame);
  Fed(src, "Step", NodePriority::PhysicsStep);
  Fed(src, "Signal", NodePriority::Signal);
  // One write dirties all three nodes. The phase is 0, so the Signal node runs before SetValue
  // returns while the other two stay queued.
  src.out.SetValue(1);
  EXPECT_EQ(log, (std::vector<std::string>{"Signal"})) << "between frames only Signal nodes run, inside the SetValue";
  // The step raises the phase to 1, which lets queue 1 run and leaves queue 2 waiting. Nothing in
  // the step lowers the phase again; the end of the next frame does that.
  engine.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"Signal", "Step"}));
  EXPECT_EQ(SignalManager::CurrentQueue(), 1);
  engine.Frame(0.0f);  // no physics step in this frame: the phase goes 0 -> 2 -> 0
  EXPECT_EQ(log, (std::vector<std::string>{"Signal", "Step", "Frame"}));
  EXPECT_EQ(SignalManager::CurrentQueue(), 0) << "after the frame only Signal nodes run at once again";
}

TEST_F(SignalManagerTest, LowerQueuesRunFirstAndEachQueueInArrivalOrder) {
  OutsideReset();
  auto& src = Make<Probe>("Src");
  Activate(src);
  auto& f1 = Fed(src, "F1", NodePriority::Frame);
  Fed(src, "F2", NodePriority::Frame);
  auto& late = Make<Probe>("Late");
  late.log = &log;
  Activate(late);
  // Counts the marks apart from the runs: 5 at the end means F1's handler ran once and marked Late
  // each time, so the single "Late" in the log comes from the queue merging the marks.
  int marks = 0;
  // F1 dirties a Signal node (five times) while the Frame queue is being processed.
  f1.onProcess = [&](Probe&) {
    for (int i = 0; i < 5; ++i, ++marks) late.SetDirty();
  };
  // Queues F1 and F2 for the frame. In the frame F1 runs and puts Late into queue 0, the scheduler
  // goes back to the lowest filled queue, and F2 comes last. Had SetDirty run Late on the spot,
  // the log would hold it five times.
  src.out.SetValue(1);
  EXPECT_TRUE(log.empty());
  engine.Frame(0.0f);
  EXPECT_EQ(marks, 5);
  EXPECT_EQ(log, (std::vector<std::string>{"F1", "Late", "F2"})) << "a node marked five times runs once, before the rest of the higher queue";
}

/// Two active nodes "A" and "B" that wake each other for ever: each sets its output to its input
/// plus one.
std::pair<Probe&, Probe&> SignalManagerTest::MakeRunawayPair(NodePriority priority) {
  // The links form a ring, A to B and B to A, and both exist before either node is activated. The
  // engine owns the nodes; the returned pair holds plain references, valid as long as the objects
  // live.
  auto& a = Make<Probe>("A");
  auto& b = Make<Probe>("B");
  a.priority = priority;
  b.priority = priority;
  Link(a.in, b, "out");
  Link(b.in, a, "out");
  // Adding one makes each written value differ from the one before: from an input of 0, A writes
  // 1, B writes 2, A writes 3 and so on. The ring therefore has no resting point, and the pass
  // limit is what ends it.
  auto bump = [](Probe& p) { p.out.SetValue(p.in.value + 1); };
  a.onProcess = bump;
  b.onProcess = bump;
  Activate(a);
  Activate(b);
  return {a, b};
}

TEST_F(SignalManagerTest, TheThousandAndFirstPassStopsTheChain) {
  OutsideReset();
  auto [a, b] = MakeRunawayPair(NodePriority::Signal);
  auto& late = Make<Probe>("Late");
  late.priority = NodePriority::Frame;
  Activate(late);
  late.SetDirty();  // waits for the frame while the chain runs away
  // Hides the fixture's vector of the same name inside this test. The probes here get no log
  // pointer, so their runs are counted through `runs` instead.
  engine::LogCapture log;
  // Started from plain code (a zone hook, a button): stopped and logged, nothing thrown.
  EXPECT_NO_THROW(a.SetDirty());
  // The two nodes take turns, so the limit shows in the sum of their runs and not in either count
  // alone.
  EXPECT_EQ(a.runs + b.runs, 1000) << "every pass ran a node; the 1001st did not run";
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Infinite loop in Signal chain: stopped the nodes"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "'A'")) << "the log names the chain's nodes";
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "'B'"));
  EXPECT_TRUE(a.signalStopped && b.signalStopped);
  EXPECT_FALSE(a.isDirty || b.isDirty) << "the stopped chain left the queue";
  EXPECT_FALSE(late.signalStopped) << "a node only waiting in another queue is no part of the chain";
  engine.Frame(0.0f);
  EXPECT_EQ(late.runs, 1) << "and still runs in its phase";

  // The guard is released and the chain stays stopped: other nodes run as before.
  auto& other = Make<Probe>("Other");
  Activate(other);
  other.SetDirty();
  EXPECT_EQ(other.runs, 1);
  // A stopped node has to refuse the mark itself. If it were queued again, the ring would start
  // over and add both runs and a second error.
  a.SetDirty();
  EXPECT_EQ(a.runs + b.runs, 1000) << "a stopped node does not run again";
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u) << "and is not reported again";
}

// Calls the tick directly, so the exception reaches the test. Through engine.Frame the same
// failure is caught and logged, which the next test covers.
TEST_F(SignalManagerTest, ProcessingThrowsOnARunawayChain) {
  OutsideReset();
  auto [a, b] = MakeRunawayPair(NodePriority::Frame);
  // The pair has Frame priority and the phase is 0, so this mark just queues A. That keeps the
  // runaway out of SetDirty and inside the FrameTick below.
  a.SetDirty();  // waits: the phase runs Signal nodes only
  EXPECT_EQ(a.runs, 0);
  ASSERT_TRUE(SignalManager::instance);
  try {
    SignalManager::instance->FrameTick();
    FAIL() << "no failure";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Infinite loop in Signal chain");
  }
  EXPECT_TRUE(a.signalStopped && b.signalStopped);
}

TEST_F(SignalManagerTest, ARunawayChainInAFrameIsLoggedAndTheGameGoesOn) {
  OutsideReset();
  // Same ring as before, but started by a real frame. Two errors are expected: one from the
  // scheduler naming the stopped nodes, one from the engine naming the hook that threw.
  auto [a, b] = MakeRunawayPair(NodePriority::Frame);
  auto& calm = Make<Probe>("Calm");
  calm.priority = NodePriority::Frame;
  Activate(calm);
  engine::LogCapture log;
  a.SetDirty();  // waits for the frame
  EXPECT_NO_THROW(engine.Frame(0.0f)) << "the error stops at the hook boundary";
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Infinite loop in Signal chain: stopped the nodes"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "FrameTick of FloppetAPI::SignalManager"));
  EXPECT_TRUE(a.signalStopped && b.signalStopped);
  EXPECT_FALSE(calm.signalStopped);
  // Calm was not queued during the runaway, so it is neither stopped nor run by the first frame.
  // Its one run in the second frame shows that the exception left the queues and the phase usable.
  calm.SetDirty();
  EXPECT_NO_THROW(engine.Frame(0.0f));
  EXPECT_EQ(calm.runs, 1) << "the scheduler goes on with the other nodes";
}

TEST_F(SignalManagerTest, ARunawayChainInAPhysicsStepLeavesTheStepToFinish) {
  OutsideReset();
  engine::PhysicsWorld::Get();
  auto [a, b] = MakeRunawayPair(NodePriority::PhysicsStep);
  engine::Object& mover = engine.CreateObject("mover");
  mover.AddComponent<engine::BoxCollider>();
  auto& rb = mover.AddComponent<engine::RigidBody>();
  // Without gravity the body moves by its velocity alone: 1 unit a second over one step of 0.02 s
  // gives x = 0.02. An x of 0 would mean that the failure in the scheduler's tick had cut the step
  // short.
  rb.SetUseGravity(false);
  rb.SetVelocity({1, 0, 0});
  engine::LogCapture log;
  a.SetDirty();  // waits for the physics step
  EXPECT_NO_THROW(engine.Step()) << "the error stops at the scheduler's hook";
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "PhysicsTick of FloppetAPI::SignalManager"));
  EXPECT_TRUE(a.signalStopped && b.signalStopped);
  EXPECT_NEAR(mover.GetTransform().Position().x, 0.02f, 1e-4f) << "the step still integrated";
}

TEST_F(SignalManagerTest, ResetBracketSequence) {
  EXPECT_TRUE(SignalManager::skipTransitions) << "from start-up until the first reset";
  EXPECT_TRUE(SignalManager::suspendFX);
  auto& src = Make<Probe>("Src");
  auto& sig = Make<Probe>("Sig");
  auto& frame = Make<Probe>("Frame");
  frame.priority = NodePriority::Frame;
  Link(sig.in, src, "out");
  Link(frame.in, sig, "out");
  // The current values are deliberately stale, so each later check can tell a reset from a
  // leftover. Expected path: src.out goes from 8 to 3, sig.in takes 3, sig.out is first 0.5 and
  // then 3 * 2 = 6, and frame.in ends at 6.
  src.out.initialValue = 3;
  src.out.value = 8;
  sig.in.value = 8;
  sig.out.initialValue = 0.5f;
  frame.in.initialValue = 7;  // resolves, so the initial value is not used
  sig.onProcess = [](Probe& p) { p.out.SetValue(p.in.value * 2); };
  for (Probe* p : {&src, &sig, &frame}) Activate(*p);

  SignalManager::BeginReset();
  EXPECT_TRUE(SignalManager::isInitialized);
  SignalManager::EndReset();
  EXPECT_FLOAT_EQ(src.out.value, 3) << "outputs back to their initial values";
  EXPECT_FLOAT_EQ(sig.in.value, 3) << "inputs take the reset outputs";
  EXPECT_FLOAT_EQ(sig.out.value, 6) << "then every node runs";
  EXPECT_FLOAT_EQ(frame.in.value, 6) << "and what they set flows on as usual";
  for (Probe* p : {&src, &sig, &frame}) {
    // At least one run, not exactly one: a node may run for the reset and again when an upstream
    // node writes a new output.
    EXPECT_GE(p->runs, 1) << p->GetObject().Name() << ": every node runs, Frame ones too";
    // The probe notes the flag while it runs, so this proves the order inside EndReset: the nodes
    // are processed first, and skipTransitions is cleared afterwards.
    EXPECT_TRUE(p->sawSkipTransitions) << p->GetObject().Name();
  }
  EXPECT_FALSE(SignalManager::skipTransitions);
  EXPECT_FALSE(SignalManager::suspendFX);
  EXPECT_EQ(SignalManager::CurrentQueue(), 2) << "the phase stays 2 until the next frame ends";
  engine.Frame(0.0f);
  EXPECT_EQ(SignalManager::CurrentQueue(), 0);
}

TEST_F(SignalManagerTest, ResetBracketMisuse) {
  SignalManager::BeginReset();  // the first passes although both flags are set at start-up
  try {
    SignalManager::BeginReset();
    FAIL() << "no failure";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "BeginReset should not be called when signal update is in progress");
  }
  // The refused second call must leave the first bracket open; otherwise the EndReset below would
  // throw as well.
  EXPECT_TRUE(SignalManager::skipTransitions);
  SignalManager::EndReset();
  try {
    SignalManager::EndReset();
    FAIL() << "no failure";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "Can't call end reset if not inside Beginreset");
  }
  EXPECT_FALSE(SignalManager::skipTransitions) << "a refused call changes no flag";
  // A complete bracket after both refusals. There is no expectation here because an exception
  // would fail the test by itself.
  SignalManager::BeginReset();
  SignalManager::EndReset();
}

TEST_F(SignalManagerTest, DestroyedQueuedNodesAreDroppedDeactivatedOnesStillRun) {
  OutsideReset();
  auto& src = Make<Probe>("Src");
  Activate(src);
  auto& destroyed = Fed(src, "Destroyed", NodePriority::Frame);
  auto& inactive = Fed(src, "Inactive", NodePriority::Frame);
  src.out.SetValue(1);
  // Both nodes are already queued at this point. The queue has to notice that one of them is gone,
  // and the reference `destroyed` must not be used after this line.
  engine.DestroyImmediate(destroyed.GetObject());
  // Being inactive does not take a node out of the queue, so its name is the single entry expected
  // in the log.
  inactive.GetObject().SetActive(false);
  engine.Frame(0.0f);
  EXPECT_EQ(log, (std::vector<std::string>{"Inactive"}));
}

TEST_F(SignalManagerTest, TheSchedulerSurvivesSceneLoads) {
  SignalManager::EnsureInstance();
  // The raw address is kept for comparison: the same pointer after the scene change means that the
  // object was carried over, not rebuilt under the same name.
  SignalManager* first = SignalManager::instance.Get();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetObject().Name(), "SignalManager");
  engine.ReplaceScene("Next");
  EXPECT_EQ(SignalManager::instance.Get(), first);
  // With an instance alive this must add nothing; the count of 1 below would be 2 if a second
  // scheduler had been made.
  SignalManager::EnsureInstance();
  EXPECT_EQ(engine.FindObjectsOfType<SignalManager>().size(), 1u);
}

TEST_F(SignalManagerTest, APriorityOutsideTheQueuesRunsAsSignal) {
  OutsideReset();
  auto& src = Make<Probe>("Src");
  Activate(src);
  // The queues are 0, 1 and 2, so 5 has no queue of its own. The node is treated as Signal, which
  // is why it runs inside SetValue with no step or frame after it.
  auto& odd = Fed(src, "Odd", static_cast<NodePriority>(5));
  engine::LogCapture cap;
  src.out.SetValue(1);
  EXPECT_EQ(odd.runs, 1);
  EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "node priority 5 is not a queue"));
}
