// Signal tweens: easing to a new target over tweenTime, reversal from the current value, the
// discrete and continuous targets, inversion, a zero tweenTime, standing still at time scale 0,
// and what the subclasses apply (position, rotation, light, glow, particles).
#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/RigidBody.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "levelkit/NodeClock.h"
#include "levelkit/SignalTweens.h"
#include "tests/levelkit/LevelKitFixture.h"
#include "tests/support/ExpectNear.h"

using namespace FloppetAPI;
using namespace levelkit_test;

namespace {

/// Records every value handed to the subclass.
class RecordingTween : public SignalTweenBase {
 public:
  // The first entry comes from activation, later ones from frames in which the tween moves. For an
  // inverted tween these are the flipped values, so they differ from the tween's own `value`.
  std::vector<float> seen;
  void OnValueChanged(float v) override { seen.push_back(v); }
};

// Tweens are advanced by hand against a fixed clock of 0.05 s a frame, so the default tweenTime of
// 0.2 s takes four ticks. All tweens of a test listen to the one `signal`, but those that are not
// ticked stay where they are.
class SignalTweensTest : public LevelKitFixture {
 protected:
  void SetUp() override {
    LevelKitFixture::SetUp();
    // Comes after the base SetUp so that this clock is the one in force. It returns constants and
    // so ignores the engine's time scale.
    NodeClock::SetSource([] { return kTweenFrame; }, [] { return kStep; });
    signal = &engine.CreateObject("signal").AddComponent<SignalBase>();
  }
  template <typename T>
  T& Tween(float start = 0) {
    // The signal gets its start value before the tween is activated, so the tween begins at rest
    // on that value and not on its way to it.
    signal->SetValue(start);
    T& t = Make<T>("tween");
    t.triggerSignal.Reset(signal);
    On(t);
    return t;
  }
  static void On(engine::Component& c) { c.GetObject().SetActive(true); }
  static void Frames(SignalTweenBase& t, int n) {
    for (int i = 0; i < n; ++i) t.FrameTick();
  }
  static constexpr float kTweenFrame = 0.05f;
  SignalBase* signal = nullptr;
};

TEST_F(SignalTweensTest, EasesToTheNewTargetOverTheTweenTime) {
  auto& t = Tween<RecordingTween>();
  ASSERT_EQ(t.seen.size(), 1u) << "activation hands the start state once";
  EXPECT_EQ(t.seen[0], 0);
  signal->SetValue(1.0f);
  EXPECT_EQ(t.phase, 0);
  // Progress t runs 0.25, 0.5, 0.75, 1. The first half follows 2t², so 0.25 gives 0.125; the
  // second half mirrors it, so 0.75 gives 1 - 2 * 0.25² = 0.875.
  const float expected[] = {0.125f, 0.5f, 0.875f, 1};  // ease in and out at 0.05 s steps of 0.2 s
  for (float e : expected) {
    t.FrameTick();
    EXPECT_NEAR(t.value, e, 1e-4f);
  }
  EXPECT_EQ(t.phase, 1);
  EXPECT_EQ(t.seen.size(), 5u) << "every frame on the way, the arriving one included";
  Frames(t, 3);
  EXPECT_EQ(t.seen.size(), 5u) << "at rest nothing runs";
}

TEST_F(SignalTweensTest, AReversalRestartsFromTheCurrentValue) {
  auto& t = Tween<RecordingTween>();
  signal->SetValue(1.0f);
  t.FrameTick();
  const float midway = t.value;
  ASSERT_NEAR(midway, 0.125f, 1e-4f);
  signal->SetValue(0.0f);
  EXPECT_EQ(t.from, midway);
  EXPECT_EQ(t.to, 0);
  t.FrameTick();
  // The new way starts at 0.125 and a quarter of the time covers an eased 0.125 of it: 0.125 *
  // 0.875 = 0.109375. The three frames after it complete the four of a whole tweenTime.
  EXPECT_NEAR(t.value, midway * (1 - 0.125f), 1e-4f) << "no jump: eased from where it was";
  Frames(t, 3);
  EXPECT_EQ(t.value, 0) << "and a full tweenTime again";
}

TEST_F(SignalTweensTest, TargetsUnderTheDiscreteRuleAndInversion) {
  struct Case {
    bool discrete, invert;
    float start, signal;
    float firstHanded;  // what activation hands over
    float settled;      // handed once the tween arrives
  };
  // A discrete target is 1 above 0.5 and otherwise 0, so 0.7 settles at 1, while a start of 0.6
  // followed by 0.5 goes from 1 to 0. The continuous row takes 0.3 as it is.
  const Case cases[] = {
      {true, false, 0, 0.7f, 0, 1},
      {true, true, 0, 0.7f, 1, 0},   // inverted: the subclass sees 1 - value
      {false, false, 0, 0.3f, 0, 0.3f},
      {true, false, 0.6f, 0.5f, 1, 0},  // exactly 0.5 is off
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "discrete " << c.discrete << " invert " << c.invert << " to " << c.signal);
    signal->SetValue(c.start);
    auto& t = Make<RecordingTween>("tween");
    t.triggerSignal.Reset(signal);
    t.isDiscrete = c.discrete;
    t.invert = c.invert;
    On(t);
    // Stops the test here if activation handed nothing over, since front() on an empty vector is
    // undefined.
    ASSERT_FALSE(t.seen.empty());
    EXPECT_FLOAT_EQ(t.seen.front(), c.firstHanded);
    signal->SetValue(c.signal);
    Frames(t, 4);
    EXPECT_NEAR(t.seen.back(), c.settled, 1e-5f);
  }
  auto& t = Tween<RecordingTween>(0.7f);
  // 0.7 and 0.9 both have the discrete target 1, so the tween stays at rest with its phase at 1.
  signal->SetValue(0.9f);
  EXPECT_EQ(t.phase, 1) << "a change that keeps the discrete target starts nothing";
}

TEST_F(SignalTweensTest, ZeroTweenTimeMovesInOneFrame) {
  auto& t = Tween<RecordingTween>();
  // No time can be divided by this duration, so the first frame has to land on the target itself
  // and count as arrived.
  t.tweenTime = 0;
  signal->SetValue(1.0f);
  t.FrameTick();
  EXPECT_EQ(t.value, 1);
  EXPECT_EQ(t.phase, 1);
}

TEST_F(SignalTweensTest, StandsStillWhileTheTimeScaleIsZero) {
  // Replaces the fixed clock from SetUp, because the engine's time scale has no effect on that
  // one.
  NodeClock::UseEngineClock();
  auto& t = Tween<RecordingTween>();
  signal->SetValue(1.0f);
  engine.SetTimeScale(0);
  for (int i = 0; i < 5; ++i) engine.Frame(0.05f);
  EXPECT_EQ(t.value, 0);
  engine.SetTimeScale(1);
  // Five frames make 0.25 s, one more than the 0.2 s needed, so a rounding error in the sum cannot
  // leave the tween just short.
  for (int i = 0; i < 5; ++i) engine.Frame(0.05f);
  EXPECT_EQ(t.value, 1);
}

TEST_F(SignalTweensTest, WithoutASignalNothingHappens) {
  auto& t = Make<RecordingTween>("loose");
  On(t);
  Frames(t, 3);
  EXPECT_TRUE(t.seen.empty());
  t.GetObject().SetActive(false);  // deactivation without a subscription
}

TEST_F(SignalTweensTest, DeactivationStopsListening) {
  auto& t = Tween<RecordingTween>();
  // Compared as a difference, so the check does not depend on how many listeners the signal had
  // before.
  const size_t listeners = signal->ListenerCount();
  t.GetObject().SetActive(false);
  EXPECT_EQ(signal->ListenerCount(), listeners - 1);
  // Phase 1 is the rest state. A tween that still listened would drop to phase 0 here.
  signal->SetValue(1.0f);
  EXPECT_EQ(t.phase, 1);
}

TEST_F(SignalTweensTest, PositionAndRotationApplyToTheObject) {
  signal->SetValue(0.0f);
  auto& pos = Make<SignalTweenPosition>("slider");
  pos.GetTransform().SetLocalPosition({5, 0, 0});
  pos.triggerSignal.Reset(signal);
  // Relative offsets are added to the local position the object had on activation, so onPos y = 2
  // ends at (5, 2, 0) and not at (0, 2, 0).
  pos.relative = true;
  pos.onPos = {0, 2, 0};
  auto& rot = Make<SignalTweenRotation>("flap");
  rot.triggerSignal.Reset(signal);
  rot.onRot = {0, 90, 0};
  On(pos);
  On(rot);
  floppet_test::ExpectNear(pos.GetTransform().LocalPosition(), {5, 0, 0});  // relative, offPos 0: stays put
  signal->SetValue(1.0f);
  // Two of four frames bring the eased value to 0.5, hence half of 2 and half of 90 degrees.
  Frames(pos, 2);
  Frames(rot, 2);
  floppet_test::ExpectNear(pos.GetTransform().LocalPosition(), {5, 1, 0});
  EXPECT_NEAR(rot.GetTransform().LocalEulerAngles().y, 45, 0.5f);
  Frames(pos, 2);
  Frames(rot, 2);
  floppet_test::ExpectNear(pos.GetTransform().LocalPosition(), {5, 2, 0});
  EXPECT_NEAR(rot.GetTransform().LocalEulerAngles().y, 90, 1e-2f);
}

TEST_F(SignalTweensTest, ABodyIsMovedThroughThePhysicsEngine) {
  signal->SetValue(0.0f);
  auto& pos = Make<SignalTweenPosition>("platform");
  // The body is added before activation, which is when the tween looks for one on its own object.
  // `pos.body` is not set by the test.
  auto& rb = pos.GetObject().AddComponent<engine::RigidBody>();
  rb.SetIsKinematic(true);
  pos.triggerSignal.Reset(signal);
  pos.onPos = {0, 3, 0};
  auto& rot = Make<SignalTweenRotation>("gate");
  auto& rb2 = rot.GetObject().AddComponent<engine::RigidBody>();
  rb2.SetIsKinematic(true);
  rot.triggerSignal.Reset(signal);
  On(pos);
  On(rot);
  EXPECT_EQ(pos.body.Get(), &rb) << "its own body, found on activation";
  EXPECT_EQ(rot.body.Get(), &rb2);
}

TEST_F(SignalTweensTest, LightGlowAndParticles) {
  signal->SetValue(1.0f);
  auto& light = Make<SignalLight>("bulb");
  auto& l = light.GetObject().AddComponent<engine::Light>();
  light.intensity = 3;
  light.triggerSignal.Reset(signal);
  auto& glow = Make<SignalEmission>("glow");
  auto& r = glow.GetObject().AddComponent<engine::MeshRenderer>();
  r.SetSharedMaterial(engine::Material::Make("Standard"));
  glow.emissionColor = {1, 0.5f, 0, 1};
  glow.emission = 2;
  glow.triggerSignal.Reset(signal);
  On(light);
  On(glow);
  EXPECT_FLOAT_EQ(l.Intensity(), 3);
  ASSERT_TRUE(r.SharedMaterial());
  // Each channel is multiplied by the emission of 2, alpha included: (1, 0.5, 0, 1) becomes (2, 1,
  // 0, 2).
  EXPECT_EQ(r.SharedMaterial()->EmissionColor(), engine::Color(2, 1, 0, 2)) << "colour x emission, unclamped";

  auto& sparks = Make<SignalTweenParticles>("sparks");
  auto& ps = sparks.GetObject().AddComponent<engine::ParticleSystem>();
  // High enough that the system's own limit cannot shape the counts below; what they show is the
  // node's rate and its limit per frame.
  ps.SetMaxParticles(10000);
  sparks.triggerSignal.Reset(signal);
  On(sparks);
  // Clears particles that activation may have left, so the counting starts at 0.
  ps.Stop(true);
  EXPECT_FLOAT_EQ(sparks.rate, 100);
  // 100 a second over 0.05 s would be 5 particles a frame, but the limit of one a frame leaves 20
  // after 20 frames.
  Frames(sparks, 20);  // 1 s at 100 a second, but at most one a frame
  EXPECT_EQ(ps.ParticleCount(), 20);

  // A slower stream keeps its period: 10 a second at 0.05 s frames is one every other frame.
  sparks.rateOn = 10;
  // The rate is worked out when the tween hands over a value, so a new rateOn needs a full trip to
  // 0 and back, four frames each way, to take effect.
  signal->SetValue(0.0f);
  Frames(sparks, 4);
  signal->SetValue(1.0f);
  Frames(sparks, 4);
  ps.Stop(true);
  // Starts a fresh period of 0.1 s, so one frame of 0.05 s must not emit. The 20 frames in all
  // make 1 s, or 10 particles, with one fewer allowed for rounding.
  sparks.sinceLastEmit = 0;
  Frames(sparks, 1);
  EXPECT_EQ(ps.ParticleCount(), 0) << "the first particle waits for a whole period";
  Frames(sparks, 19);
  EXPECT_GE(ps.ParticleCount(), 9);
  EXPECT_LE(ps.ParticleCount(), 10);

  // Off, the light goes dark (the blend starts at 0, not at the scene's intensity).
  Frames(light, 4);
  signal->SetValue(0.0f);
  Frames(light, 4);
  EXPECT_FLOAT_EQ(l.Intensity(), 0);
}

}  // namespace
