// The joint utilities beside the ratchet: the level-script ratchet's clicks on its two sources and
// its debug lines, the pose an object with joints keeps while inactive, and the hinge motor that
// runs at a share of its speed given by an eased signal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/physics/Joint.h"
#include "engine/physics/RigidBody.h"
#include "levelkit/HingeMotorOnSignal.h"
#include "levelkit/JointEnableFix.h"
#include "levelkit/JointScriptRatchet1.h"
#include "levelkit/NodeClock.h"
#include "tests/levelkit/JointFixture.h"
#include "tests/levelkit/OfflineAudio.h"
#include "tests/support/ExpectNear.h"

using namespace FloppetAPI;
using namespace levelkit_test;
using floppet_test::ExpectNear;

namespace {

// Drives the joint utilities by hand, calling UpdateLimitJoint, FrameTick or OnActivated directly,
// so that a single update can be tied to a single result. Every message logged during a test is
// gathered in logs through a subscription made after the base set-up. The subscription captures
// this fixture, so TearDown ends it before the base class is taken down.
class JointUtilitiesTest : public JointFixture {
 protected:
  void SetUp() override {
    JointFixture::SetUp();
    token_ = engine::Log::Subscribe([this](const engine::LogEntry& e) { logs.push_back(e.text); });
  }
  void TearDown() override {
    engine::Log::Unsubscribe(token_);
    JointFixture::TearDown();
  }
  // Compares whole messages, so even the trailing space of an expected text counts.
  bool Logged(const std::string& text) const {
    for (const std::string& l : logs)
      if (l == text) return true;
    return false;
  }
  std::vector<std::string> logs;

 private:
  engine::Log::Token token_ = 0;
};

TEST_F(JointUtilitiesTest, TheScriptRatchetClicksLikeTheRatchetAndLogsWithShowDebug) {
  for (bool debug : {false, true}) {
    // Both rounds go through the same steps, and lines left from an earlier round must not count
    // for the next.
    logs.clear();
    auto& j = Joint<JointScriptRatchet1>(Body({0, 0, 0}));
    // The ratchet's messages begin with the object's name.
    j.GetObject().SetName("winch");
    j.minValue = 0;
    j.maxValue = 80;
    j.showDebug = debug;
    Build(j);
    Steps(1);
    j.SetValue(45);
    j.UpdateLimitJoint();
    EXPECT_EQ(j.currentTooth, 1);
    EXPECT_EQ(j.clicks, 1);
    // The ratchet compares this field with the value it last saw, so the change is noticed at the
    // next update and not here.
    j.release = true;
    j.UpdateLimitJoint();
    EXPECT_EQ(Logged("winch Release does not match oldrelease"), debug);
    j.ResetState(0);
    EXPECT_EQ(Logged("winch Reset the State "), debug);
    EXPECT_EQ(j.currentTooth, 0);
    EXPECT_FALSE(j.release);
  }
}

TEST_F(JointUtilitiesTest, TheScriptRatchetRestartsBothSourcesOnAClick) {
  // Declared before the sources are made and local to the test, so it is destroyed while the
  // fixture's engine still exists.
  engine::AudioSystem audio{OfflineAudioOptions(), &engine};
  auto& j = Joint<JointScriptRatchet1>(Body({0, 0, 0}));
  j.minValue = 0;
  j.maxValue = 360;
  engine::AudioSource& a = engine.CreateObject("click1").AddComponent<engine::AudioSource>();
  engine::AudioSource& b = engine.CreateObject("click2").AddComponent<engine::AudioSource>();
  // 8000 silent samples at 8000 a second last one second, which leaves room for the position of
  // 0.3 set below.
  const auto clip = engine::AudioClip::Create("click", 1, 8000, std::vector<float>(8000, 0.0f));
  a.SetClip(clip);
  b.SetClip(clip);
  j.audioSource1.Reset(&a);
  j.audioSource2.Reset(&b);
  Build(j);
  Steps(1);
  // Moves the source off its start; otherwise a restart could not be told from a source that was
  // never touched.
  a.SetTime(0.3f);
  ASSERT_FLOAT_EQ(a.Time(), 0.3f);
  j.SetValue(95);
  j.UpdateLimitJoint();
  EXPECT_EQ(j.clicks, 1);
  EXPECT_FLOAT_EQ(a.Time(), 0) << "started over from the beginning";
  EXPECT_TRUE(a.IsPlaying());
  EXPECT_TRUE(b.IsPlaying());
}

TEST_F(JointUtilitiesTest, AnInactiveObjectSitsAtItsInitialPoseAndResumesWhereItWas) {
  engine::Object& o = engine.CreateObject("door");
  o.SetActive(false);
  o.GetTransform().SetLocalPosition({1, 2, 3});
  o.GetTransform().SetLocalRotation(engine::Quaternion::Euler(0, 30, 0));
  // Added while the object is still inactive and unmoved, so the initial pose is {1, 2, 3} turned
  // by 30 degrees.
  JointEnableFix& fix = o.AddComponent<JointEnableFix>();
  o.SetActive(true);
  o.GetTransform().SetLocalPosition({4, 2, 3});
  o.GetTransform().SetLocalRotation(engine::Quaternion::Euler(0, 90, 0));
  // Deactivation stores the current pose and puts the object back at its initial one: x goes from
  // 4 to 1 here and returns to 4 on the next activation.
  o.SetActive(false);
  EXPECT_TRUE(fix.hasDisabled);
  ExpectNear(o.GetTransform().LocalPosition(), {1, 2, 3}, 1e-5f);
  EXPECT_NEAR(o.GetTransform().LocalEulerAngles().y, 30, 1e-3f);
  o.SetActive(true);
  EXPECT_FALSE(fix.hasDisabled);
  ExpectNear(o.GetTransform().LocalPosition(), {4, 2, 3}, 1e-5f);
  EXPECT_NEAR(o.GetTransform().LocalEulerAngles().y, 90, 1e-3f);
  // Activated again without a deactivation in between: nothing moves.
  o.GetTransform().SetLocalPosition({5, 2, 3});
  // The flag is already cleared, so the stored pose is not applied a second time; if it were, x
  // would jump from 5 back to 4.
  fix.OnActivated();
  ExpectNear(o.GetTransform().LocalPosition(), {5, 2, 3}, 1e-5f);
}

TEST_F(JointUtilitiesTest, TheHingeMotorRunsAtSpeedOnTimesTheSignal) {
  // The base TearDown puts the engine's clock back.
  NodeClock::SetSource([] { return 1.0f; }, [] { return 0.02f; });  // every tween ends in a frame
  SignalBase& signal = engine.CreateObject("signal").AddComponent<SignalBase>();
  engine::Object& o = Body({0, 0, 0});
  // Kept inactive until the hinge, the speed and the signal are in place, because activation
  // already reads them.
  o.SetActive(false);
  engine::HingeJoint& h = o.AddComponent<engine::HingeJoint>();
  engine::JointMotor m;
  // Force and free spin are given values of their own to show that the component changes the
  // velocity within the hinge's motor and keeps the rest.
  m.force = 500;
  m.freeSpin = true;
  h.SetMotor(m);
  HingeMotorOnSignal& motor = o.AddComponent<HingeMotorOnSignal>();
  motor.speedOn = 90;
  motor.triggerSignal.Reset(&signal);
  o.SetActive(true);
  EXPECT_FLOAT_EQ(o.GetComponent<engine::RigidBody>()->MaxAngularVelocity(), 50);
  EXPECT_FALSE(h.UseMotor()) << "no signal: the motor is off";
  struct Case {
    float signal, velocity;
    bool on;
  };
  // The way back to 1 checks that a motor switched off by a 0 signal starts again.
  const Case cases[] = {{1, 90, true}, {0, 0, false}, {1, 90, true}};
  for (const Case& c : cases) {
    signal.SetValue(c.signal);
    motor.FrameTick();
    EXPECT_FLOAT_EQ(h.Motor().targetVelocity, c.velocity) << c.signal;
    EXPECT_EQ(h.UseMotor(), c.on) << c.signal;
    EXPECT_FLOAT_EQ(h.Motor().force, 500) << "the force is kept";
    EXPECT_TRUE(h.Motor().freeSpin);
  }
  // A hinge named in the field wins over the one on the object.
  engine::HingeJoint& other = Body({2, 0, 0}).AddComponent<engine::HingeJoint>();
  motor.joint.Reset(&other);
  // Called directly, so the half signal takes effect without a frame: 90 * 0.5 = 45.
  motor.OnValueChanged(0.5f);
  EXPECT_FLOAT_EQ(other.Motor().targetVelocity, 45);
  EXPECT_TRUE(other.UseMotor());
  // The object's own hinge is no longer driven and keeps the speed of the last case.
  EXPECT_FLOAT_EQ(h.Motor().targetVelocity, 90);
}

}  // namespace
