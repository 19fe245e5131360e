// Rotation and position limits, the checkpoint output and the cheat switches.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/math/Quaternion.h"
#include "levelkit/LimitNodes.h"
#include "tests/levelkit/LevelKitFixture.h"

using namespace FloppetAPI;
using namespace levelkit_test;

namespace {

// Shared set-up for the limit, checkpoint and cheat nodes. The tests move a node through its
// transform, then run it either with engine.Frame(), which also advances game time, or by calling
// FrameTick() and Process() by hand.
class LimitNodesTest : public LevelKitFixture {
 protected:
  // Replaces the whole local rotation, so the x and y angles go back to 0 on each call.
  void TurnZ(Node& n, float degrees) { n.GetTransform().SetLocalRotation(engine::Quaternion::Euler({0, 0, degrees})); }
};

TEST_F(LimitNodesTest, RotationLimitFiresInsideItsWindow) {
  struct Case {
    float angle;
    bool fires;
  };
  // The window is 2 degrees either side of the target with both ends included: 88 and 92 fire,
  // 87.5 and 92.5 do not. 270 is there because it is the mirror angle of 90 (the same as -90) and
  // must not count as a hit.
  for (const Case& c : {Case{90, true}, Case{88, true}, Case{92, true}, Case{92.5f, false}, Case{87.5f, false}, Case{270, false}}) {
    SCOPED_TRACE(c.angle);
    auto& n = Make<SignalHitRotLimit>("rot");
    n.rotationTarget = 90;
    n.zRotation = true;
    Activate(n);
    engine.Frame();  // first frame: the start is read
    TurnZ(n, c.angle);
    // The node already stands at the tested angle here, so an output of 0 can come only from the
    // checking being off.
    n.FrameTick();
    EXPECT_FLOAT_EQ(n.limitReached.value, 0) << "not checking before the input";
    n.beginChecking.value = 1;
    // The input was written straight into its field, so Process() is called by hand to let the
    // node take it in.
    n.Process();
    n.FrameTick();
    EXPECT_NEAR(n.currentRotation, c.angle, 1e-3f);
    EXPECT_EQ(n.limitReached.value, c.fires ? 1.0f : 0.0f);
    EXPECT_EQ(n.waiting, c.fires);
    engine.DestroyImmediate(n.GetObject());
  }
}

// The hit comes from a frame, and the pulse is then timed in steps of 0.02 s: still on after three
// more frames (0.06 s), off after six (0.12 s). alwaysCheck makes the beginChecking input
// unnecessary.
TEST_F(LimitNodesTest, RotationPulseEndsAfterATenthOfASecondOfGameTime) {
  auto& n = Make<SignalHitRotLimit>("rot");
  n.rotationTarget = 45;
  n.yRotation = true;
  n.alwaysCheck = true;
  Activate(n);
  engine.Frame(0.02f);
  n.GetTransform().SetLocalRotation(engine::Quaternion::Euler({0, 45, 0}));
  engine.Frame(0.02f);
  EXPECT_FLOAT_EQ(n.limitReached.value, 1);
  // Left at 45 degrees, the node could hit again and the end of the first pulse would not be seen.
  n.GetTransform().SetLocalRotation(engine::Quaternion::Euler({0, 10, 0}));  // out of the window
  for (int i = 0; i < 3; ++i) engine.Frame(0.02f);
  EXPECT_FLOAT_EQ(n.limitReached.value, 1) << "0.06 s after the hit";
  for (int i = 0; i < 3; ++i) engine.Frame(0.02f);
  EXPECT_FLOAT_EQ(n.limitReached.value, 0);
  EXPECT_FALSE(n.waiting);
}

// With a start of 10 the first target is 10 + 90 = 100. Each hit adds another 90, giving 190, then
// 280, then 370, which wraps to 10.
TEST_F(LimitNodesTest, RepeatedRotationTargetsStepOnFromTheStartAndWrap) {
  auto& n = Make<SignalHitRotLimit>("rot");
  n.rotationTarget = 90;
  n.xRotation = true;
  n.zRotation = true;  // the last set axis wins
  n.repeatedCheck = true;
  n.alwaysCheck = true;
  TurnZ(n, 10);
  Activate(n);
  engine.Frame();
  EXPECT_NEAR(n.rotationTarget, 100, 1e-3f);
  for (float expected : {190.0f, 280.0f, 10.0f}) {
    // Turning to the node's own current target makes each tick a hit, so one tick moves the target
    // on by one step.
    TurnZ(n, n.rotationTarget);
    n.FrameTick();
    EXPECT_NEAR(n.rotationTarget, expected, 0.01f);
  }
}

TEST_F(LimitNodesTest, PositionIsRoundedToHundredthsWithHalvesToEven) {
  struct Case {
    float in, out;
  };
  // 0.125 and 0.375 are exact in binary, so times 100 they are true halves: 12.5 goes to the even
  // 12 and 37.5 to the even 38. 1.004 is no half and simply rounds to 1.
  for (const Case& c : {Case{0.125f, 0.12f}, Case{0.375f, 0.38f}, Case{-0.125f, -0.12f}, Case{1.004f, 1.0f}, Case{2.5f, 2.5f}})
    EXPECT_FLOAT_EQ(SignalHitTransLimit::RoundHundredths(c.in), c.out) << c.in;
}

TEST_F(LimitNodesTest, PositionLimitReportsAnExactArrival) {
  struct Case {
    const char* what;
    bool onceOnly;
    std::vector<std::pair<float, float>> heights;  // y, limitReached after the frame
  };
  // Arrival is an exact match after rounding to hundredths: 1.501 becomes 1.5 and counts, while
  // 1.49 and 1.51 stay different values, so a jump across the target goes unnoticed. With onceOnly
  // the output stays at 1 after leaving; without it the output falls back to 0.
  const Case cases[] = {
      {"arrives and stops checking", true, {{1.2f, 0}, {1.5f, 1}, {1.2f, 1}}},
      {"arrives, keeps checking", false, {{1.5f, 1}, {1.2f, 0}, {1.501f, 1}}},
      {"passes the target within a frame", false, {{1.49f, 0}, {1.51f, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto& n = Make<SignalHitTransLimit>("slide");
    n.yPosition = true;
    n.targetPosition = 0.5f;
    n.onceOnly = c.onceOnly;
    n.GetTransform().SetLocalPosition({0, 1, 0});
    Activate(n);
    // The first frame turns the target from an offset into a position: start height 1 plus 0.5
    // gives 1.5.
    engine.Frame();
    EXPECT_FLOAT_EQ(n.targetPosition, 1.5f);
    n.beginChecking.value = 1;
    n.Process();
    for (auto [y, out] : c.heights) {
      n.GetTransform().SetLocalPosition({0, y, 0});
      n.FrameTick();
      EXPECT_FLOAT_EQ(n.limitReached.value, out) << y;
    }
    engine.DestroyImmediate(n.GetObject());
  }
}

TEST_F(LimitNodesTest, CheckpointOutputsTheLastResetsCheckpoint) {
  auto& n = Make<SignalCheckpoint>("cp");
  Activate(n);
  n.FrameTick();
  EXPECT_FLOAT_EQ(n.lastCheckpoint.value, 0);
  // ResetState only takes note of the checkpoint number; the output follows in the next FrameTick.
  n.ResetState(3);
  EXPECT_FLOAT_EQ(n.lastCheckpoint.value, 0) << "on the next frame";
  n.FrameTick();
  EXPECT_FLOAT_EQ(n.lastCheckpoint.value, 3);
  n.ResetState(0);
  n.FrameTick();
  EXPECT_FLOAT_EQ(n.lastCheckpoint.value, 0) << "a full restart";
}

TEST_F(LimitNodesTest, CheatsPassTheirInputAndAnswerWhetherAnyIsOn) {
  auto& off = Make<SignalCheat>("FlyOff");
  off.cheatName = "fly";
  off.input.value = 0.7f;
  off.Process();
  EXPECT_FLOAT_EQ(off.output.value, 0.7f) << "passes through with the switch off";
  EXPECT_EQ(off.Title(), "Cheat: fly (Off)");
  // The capture starts before the second switch exists, so the message logged about it is caught.
  engine::LogCapture log;
  EXPECT_FALSE(SignalCheat::AnyCheatsEnabled());
  auto& on = Make<SignalCheat>("Skip");
  on.enableCheat = true;
  // The title shows cheatName, but the log line names the object, hence "skip" in one and "Skip"
  // in the other.
  on.cheatName = "skip";
  EXPECT_EQ(on.Title(), "Cheat: skip (On)");
  EXPECT_TRUE(SignalCheat::AnyCheatsEnabled());
  EXPECT_TRUE(log.Contains("Cheat Skip enabled."));
  // The switched-off node is still alive afterwards, so the last check also shows that a switch
  // that is off does not count.
  engine.DestroyImmediate(on.GetObject());
  EXPECT_FALSE(SignalCheat::AnyCheatsEnabled()) << "a destroyed switch no longer counts";
}

}  // namespace
