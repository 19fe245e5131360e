// The lever: its angle-to-signal map with dead zones, discrete levers, snapping by its own
// position or as told by snapTo, a broken lever, a missing joint and the centre-of-gravity
// shifter it gives its handle.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "levelkit/AngularJoint.h"
#include "levelkit/Lever.h"
#include "levelkit/PhysicsHelpers.h"
#include "levelkit/TimingNodes.h"
#include "tests/levelkit/JointFixture.h"

using namespace FloppetAPI;
using namespace levelkit_test;

namespace {

class LeverTest : public JointFixture {
 protected:
  /// A lever of (-40, -10, 10, 40) on a kit hinge of -45..45.
  Lever& Make(bool discrete = false) {
    handle = &Body({0, 0, 0});
    hinge = &Joint<AngularJoint>(*handle);
    hinge->minValue = -45;
    hinge->maxValue = 45;
    hinge->maxForce = 10;
    Build(*hinge);
    Lever& l = LevelKitFixture::Make<Lever>("lever");
    l.fromAngle = -40;
    l.fromDeadAngle = -10;
    l.toDeadAngle = 10;
    l.toAngle = 40;
    l.discrete = discrete;
    l.angularJoint.Reset(hinge);
    return l;
  }
  /// Turns the handle and lets the lever measure it.
  void Turn(Lever& l, float angle) {
    hinge->SetValue(angle);
    l.PhysicsTick();
  }
  engine::Object* handle = nullptr;
  AngularJoint* hinge = nullptr;
};

}  // namespace

TEST_F(LeverTest, AngleToSignal) {
  struct Case {
    float angle, value, discreteValue;
  };
  const Case cases[] = {{-25, -0.5f, -1}, {5, 0, 0}, {55, 1, 1}, {25, 0.5f, 1}, {-60, -1, -1}, {-10, 0, 0}, {10.5f, 1 / 60.0f, 1}};
  for (bool discrete : {false, true}) {
    Lever& l = Make(discrete);
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.angle << (discrete ? " discrete" : ""));
      EXPECT_NEAR(l.ValueForAngle(c.angle), discrete ? c.discreteValue : c.value, 1e-5f);
    }
  }
  Lever& l = Make();
  l.fromDeadAngle = l.fromAngle = -10;
  EXPECT_EQ(l.ValueForAngle(-30), 0) << "a zone of no width counts as 0";
}

TEST_F(LeverTest, MeasuresTheHingeEveryStep) {
  Lever& l = Make();
  Activate(l);
  Turn(l, -25);
  EXPECT_NEAR(l.angle, -25, 1e-3f);
  EXPECT_NEAR(l.output.value, -0.5f, 1e-4f);
}

TEST_F(LeverTest, UnlinkedLeverSnapsByItsOwnPosition) {
  struct Case {
    float angle;
    float target;  // the hinge's target after the lever measured
  };
  Lever& l = Make();
  l.snapPositive = l.snapNegative = l.snapZero = true;
  Activate(l);
  const Case cases[] = {
      {30, 0},    // 0.67: between 0.5 and 0.75 nothing snaps
      {36, 40},   // beyond 0.75: to the positive end
      {30, 40},   // back to 0.67: the last snap target stays
      {5, 0},     // inside the dead zone: the middle
      {-20, 0},   // -0.33: still the middle
      {-30, 0},   // -0.67: nothing snaps
      {-37, -40}, // beyond -0.75: the negative end
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    Turn(l, c.angle);
    EXPECT_FLOAT_EQ(hinge->GetTarget(), c.target);
  }
}

TEST_F(LeverTest, AnOffCentreDeadZoneSnapsToItsOwnMiddle) {
  Lever& l = Make();
  l.fromDeadAngle = -10;
  l.toDeadAngle = 20;
  l.snapZero = true;
  l.snapPositive = true;
  Activate(l);
  Turn(l, 38);
  ASSERT_FLOAT_EQ(hinge->GetTarget(), 40);
  Turn(l, 8);  // back inside the dead zone
  EXPECT_FLOAT_EQ(hinge->GetTarget(), 5);
}

TEST_F(LeverTest, LinkedLeverSnapsOnlyAsTold) {
  auto& source = LevelKitFixture::Make<SignalHold>("source");
  Activate(source);
  Lever& l = Make();
  l.snapPositive = l.snapZero = true;
  Link(l.snapTo, source, "output");
  Activate(l);
  Turn(l, 36);
  EXPECT_FLOAT_EQ(hinge->GetTarget(), 0) << "a linked lever never snaps by itself";
  l.snapTo.value = 1;
  l.Process();
  EXPECT_FLOAT_EQ(hinge->GetTarget(), 40);
}

TEST_F(LeverTest, BrokenLeverStopsMeasuringAndSnapping) {
  Lever& l = Make();
  l.snapPositive = true;
  Activate(l);
  Turn(l, -25);
  hinge->DestroyMainJoint();
  Turn(l, 36);
  EXPECT_NEAR(l.output.value, -0.5f, 1e-4f);
  l.snapTo.value = 1;
  l.Process();
  EXPECT_FLOAT_EQ(hinge->GetTarget(), 0);
}

TEST_F(LeverTest, MissingJointIsReported) {
  engine::LogCapture cap;
  Lever& l = LevelKitFixture::Make<Lever>("lever");
  Activate(l);
  EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "Missing a joint"));
  l.PhysicsTick();
  EXPECT_EQ(l.output.value, 0);
}

TEST_F(LeverTest, HandleGetsOneCentreOfGravityShifter) {
  Lever& l = Make();
  Activate(l);
  EXPECT_EQ(handle->GetComponents<CGShift>().size(), 1u);
  Lever& off = LevelKitFixture::Make<Lever>("second");
  off.angularJoint.Reset(hinge);
  Activate(off);
  EXPECT_EQ(handle->GetComponents<CGShift>().size(), 1u) << "a handle that has one keeps it";
}
