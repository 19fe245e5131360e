// Script nodes: the real-time pulse, the clip list played one clip per request, the hinge motor
// setter, teleporting on rising edges, the
// force while an input is on, and the exit latch (release after 2 s; a level reset welds the
// doors again).
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/physics/Joint.h"
#include "levelkit/ScriptNodes.h"
#include "tests/audio/AudioFixture.h"
#include "tests/levelkit/JointFixture.h"
#include "tests/levelkit/OfflineAudio.h"

using namespace FloppetAPI;
using namespace levelkit_test;

namespace {

// Drives each script node by writing its input's value and calling Process, PhysicsTick or
// FrameTick directly, or by running engine frames where delays and coroutine-like waits matter.
// Some tests stop game time to show that a delay runs on real time, so the time scale is put back
// after each test.
class ScriptNodesTest : public JointFixture {
 protected:
  // Runs even when a failed ASSERT ends a test early, so a scale of 0 does not outlast the test
  // that set it.
  void TearDown() override {
    engine.SetTimeScale(1);
    JointFixture::TearDown();
  }
};

// Frames of 0.0625 s add up exactly in binary, so the 0.125 s delay falls on a frame without
// rounding. The pulses start at 0 and 0.0625 s and end at 0.125 and 0.1875 s.
TEST_F(ScriptNodesTest, PulsesEndAfterTheirDelayOfRealTimeEachOnItsOwn) {
  auto& n = Make<SignalScriptNode1>("plug");
  n.delayTimer = 0.125f;
  Activate(n);
  engine.SetTimeScale(0);  // game time stands still: the pulse still ends
  n.SendSignal(1);
  EXPECT_FLOAT_EQ(n.sendSignal.value, 1);
  engine.Frame(0.0625f);
  n.SendSignal(2);  // a second pulse 0.0625 s later
  EXPECT_FLOAT_EQ(n.sendSignal.value, 2);
  engine.Frame(0.0625f);
  EXPECT_FLOAT_EQ(n.sendSignal.value, 0) << "the first pulse's reset, though the second came later";
  // The first reset has already brought the value to 0, so a new value is written to make the
  // second reset visible.
  n.sendSignal.SetValue(5);
  engine.Frame(0.0625f);
  EXPECT_FLOAT_EQ(n.sendSignal.value, 0) << "the second pulse's own reset";

  auto& held = Make<SignalScriptNode1>("held");
  held.useDelayTime = false;
  Activate(held);
  held.SendSignal(1);
  // Five frames are 0.3125 s, well past the 0.125 s used above.
  for (int i = 0; i < 5; ++i) engine.Frame(0.0625f);
  EXPECT_FLOAT_EQ(held.sendSignal.value, 1) << "without the delay the value stays";
}

TEST_F(ScriptNodesTest, ClipListPlaysTheNextClipPerRequestForTheClipsLengthOfRealTime) {
  engine::AudioSystem audio{OfflineAudioOptions(), &engine};
  auto& n = Make<SignalScriptPlayaRandomSound1>("clips");
  auto& source = n.GetObject().AddComponent<engine::AudioSource>();
  n.audioClips = {audiotest::Tone("a", 300, 0.25f), audiotest::Tone("b", 400, 0.25f), nullptr,
                  audiotest::Tone("d", 500, 0.25f)};
  Activate(n);
  engine.SetTimeScale(0);  // game time stands still: a clip still ends
  engine.Frame(0.0625f);
  // The empty entry counts towards the length, so the index still stops on it.
  EXPECT_EQ(n.arrayEnd, 4);
  n.beginPlaying.value = 0.5f;
  n.Process();
  engine.Frame(0.0625f);
  EXPECT_FLOAT_EQ(n.soundPlaying.value, 0) << "0.5 is not a request";
  EXPECT_EQ(n.clipArrayEntry, 0);
  struct Request {
    float volumeIn;
    int entry;
    bool sounds;  // the third entry is empty
    float volume;
  };
  // The index moves on before playing, so the first request plays entry 1, and after entry 3 it
  // wraps to 0. The rows depend on each other's order. A volume input of 0 means full volume;
  // other inputs are used as they are.
  for (const Request& r : {Request{0, 1, true, 1}, Request{0.3f, 2, false, 0}, Request{0.3f, 3, true, 0.3f},
                           Request{0, 0, true, 1}, Request{0.5f, 1, true, 0.5f}}) {
    SCOPED_TRACE(r.entry);
    n.setVolume.value = r.volumeIn;
    n.beginPlaying.value = 1;
    n.Process();
    engine.Frame(0.0625f);
    EXPECT_EQ(n.clipArrayEntry, r.entry);
    if (!r.sounds) {
      EXPECT_FLOAT_EQ(n.soundPlaying.value, 0) << "an empty entry sounds nothing";
      EXPECT_FALSE(n.beginChecking) << "and ends its request";
    } else {
      EXPECT_EQ(source.Clip(), n.audioClips[r.entry]);
      EXPECT_FLOAT_EQ(source.Volume(), r.volume);
      EXPECT_TRUE(source.IsPlaying());
      EXPECT_FLOAT_EQ(n.soundPlaying.value, 1);
      n.beginPlaying.value = 0;
      n.Process();
      n.beginPlaying.value = 1;
      n.Process();  // asked again while the clip sounds: dropped
      // Starts at one frame because the frame that started the clip has already run. The limit of
      // 1 s ends the loop if the clip never does.
      float sounded = 0.0625f;
      while (n.soundPlaying.value == 1 && sounded < 1) {
        engine.Frame(0.0625f);
        sounded += 0.0625f;
      }
      // The clip lasts 0.25 s and the end is noticed on a frame, so the tolerance allows one frame
      // of 0.0625 s either way.
      EXPECT_NEAR(sounded, 0.3125f, 0.07f) << "soundPlaying for the clip's length";
      EXPECT_FALSE(n.isPlaying);
      // Extra frames show that the request made during the clip was dropped, not queued to play
      // afterwards.
      for (int i = 0; i < 3; ++i) engine.Frame(0.0625f);
      EXPECT_EQ(n.clipArrayEntry, r.entry) << "one request, one clip";
      EXPECT_FLOAT_EQ(n.soundPlaying.value, 0);
    }
    n.beginPlaying.value = 0;
    n.Process();
    engine.Frame(0.0625f);
    EXPECT_FLOAT_EQ(n.soundPlaying.value, 0) << "the input falling plays nothing";
    EXPECT_EQ(n.clipArrayEntry, r.entry);
  }

  auto& empty = Make<SignalScriptPlayaRandomSound1>("none");
  Activate(empty);
  engine.Frame(0.0625f);
  EXPECT_FALSE(empty.Enabled()) << "no clips: it switches itself off";
  EXPECT_EQ(empty.arrayEnd, 0);
}

TEST_F(ScriptNodesTest, HingeMotorTakesTheScaledInputAndKeepsItForZero) {
  engine::Object& wheel = Body({0, 0, 0});
  auto& hinge = wheel.AddComponent<engine::HingeJoint>();
  auto& n = Make<SignalScriptSetAngularVelocity1>("motor");
  n.joint.Reset(&hinge);
  n.targetVelocityMultipier = 100;
  n.maxForce = 30;
  struct Case {
    float input, velocity;
  };
  // One hinge serves all rows, so the 0 row sees the 50 left by the row before it. Only zero keeps
  // the old speed: 0.005 still sets 0.5, so there is no dead zone.
  for (const Case& c : {Case{0.5f, 50}, Case{0, 50}, Case{-0.25f, -25}, Case{0.005f, 0.5f}}) {
    n.input.value = c.input;
    n.Process();
    EXPECT_FLOAT_EQ(hinge.Motor().targetVelocity, c.velocity) << c.input;
    EXPECT_FLOAT_EQ(hinge.Motor().force, 30);
  }
}

// Process notes the rising edge and PhysicsTick does the moving, over two ticks: the first
// restores the start poses of the object and its child, the second moves the object to the target.
TEST_F(ScriptNodesTest, TeleportGoesBackToTheStartThenToTheTargetOncePerRisingEdge) {
  engine::Object& crate = engine.CreateObject("crate");
  crate.GetTransform().SetPosition({1, 0, 0});
  engine::Object& lid = engine.CreateObject("lid", &crate);
  lid.GetTransform().SetPosition({1, 1, 0});
  engine::Object& target = engine.CreateObject("target");
  target.GetTransform().SetPosition({0, 5, 0});
  auto& n = Make<SignalTeleport>("teleport");
  n.objectToTeleport.Reset(&crate);
  n.targetTransform.Reset(&target);
  Activate(n);
  engine.Frame();  // the start poses are taken
  EXPECT_EQ(n.InitialChildren, 1);
  // Both are moved after the start poses were taken, and the lid separately from its parent, so
  // its own return can be seen.
  crate.GetTransform().SetPosition({7, 0, 0});
  lid.GetTransform().SetPosition({-3, 0, 0});

  struct Step {
    float input;
    bool teleports;
  };
  // The second 1 is no new edge, 0.4 lets the input fall, and 0.5 then counts as on: here the
  // threshold itself is included.
  for (const Step& s : {Step{1, true}, Step{1, false}, Step{0.4f, false}, Step{0.5f, true}}) {
    SCOPED_TRACE(s.input);
    crate.GetTransform().SetPosition({7, 0, 0});
    n.triggerTeleport.value = s.input;
    n.Process();
    n.PhysicsTick();
    if (s.teleports) {
      EXPECT_NEAR(crate.GetTransform().Position().x, 1, 1e-5f) << "back at the start first";
      EXPECT_NEAR(lid.GetTransform().Position().y, 1, 1e-5f);
      n.PhysicsTick();
      EXPECT_NEAR(crate.GetTransform().Position().y, 5, 1e-5f) << "then at the target";
      EXPECT_FALSE(n.doTeleport);
    } else {
      EXPECT_NEAR(crate.GetTransform().Position().x, 7, 1e-5f);
    }
  }
}

TEST_F(ScriptNodesTest, ForcePushesWhileTheInputIsOnOncePerResetWithOneShot) {
  struct Case {
    bool oneShot;
    float input;
    int pushes;  // of three frames
  };
  for (const Case& c : {Case{true, 1, 1}, Case{false, 1, 3}, Case{false, -1, 3}, Case{false, 0.4f, 0}}) {
    SCOPED_TRACE(testing::Message() << "oneShot " << c.oneShot << ", input " << c.input);
    engine::Object& box = Body({0, 0, 0});
    auto& rb = *box.GetComponent<engine::RigidBody>();
    engine.Step();  // the body joins the world
    auto& n = Make<SignalToForce>("push");
    n.body.Reset(&rb);
    n.oneShot = c.oneShot;
    n.forceToApply = {10, 0, 0};
    n.input.value = c.input;
    // Forces add up until the next physics step, so three frames before one step push three times,
    // giving 30 * step at mass 1. One shot gives 10 * step.
    for (int i = 0; i < 3; ++i) n.FrameTick();
    engine.Step();
    EXPECT_NEAR(rb.Velocity().x, 10 * engine.fixedDeltaTime * c.pushes, 1e-4f);
    // The reset arms a one-shot node again. The input is still set, so each row that pushed before
    // pushes once more.
    n.ResetState(0);
    rb.SetVelocity({0, 0, 0});
    n.FrameTick();
    engine.Step();
    EXPECT_NEAR(rb.Velocity().x, c.pushes ? 10 * engine.fixedDeltaTime : 0, 1e-4f) << "after a reset";
    engine.DestroyImmediate(box);
    engine.DestroyImmediate(n.GetObject());
  }
}

// The input frees the portcullis at once and the doors two seconds later. A reset is ResetState
// followed by PostResetState, and LatchCount is 2 while each door has its one weld.
TEST_F(ScriptNodesTest, ExitLatchReleasesAfterTwoSecondsAndARestartLatchesAgain) {
  engine::Object& frame = Body({0, 3, 0}, true, false, "frame");
  engine::Object& left = Body({-2, 0, 0}, false, false, "left");
  engine::Object& right = Body({2, 0, 0}, false, false, "right");
  engine::Object& gate = Body({0, 6, 0}, true, false, "portcullis");
  for (engine::Object* door : {&left, &right}) {
    auto& weld = door->AddComponent<engine::FixedJoint>();
    weld.SetConnectedBody(frame.GetComponent<engine::RigidBody>());
    weld.SetBreakForce(500);
  }
  auto& n = Make<ExitLatch>("latch");
  n.left.Reset(left.GetComponent<engine::RigidBody>());
  n.right.Reset(right.GetComponent<engine::RigidBody>());
  n.portcullis.Reset(gate.GetComponent<engine::RigidBody>());
  Activate(n);
  engine.Frame();
  auto* portcullis = gate.GetComponent<engine::RigidBody>();

  n.input.value = 0.5f;
  n.Process();
  EXPECT_TRUE(portcullis->IsKinematic()) << "0.5 is not above half: held";

  // A reset before the doors go leaves the welds as they are (not doubled).
  n.input.value = 1;
  n.Process();
  EXPECT_FALSE(portcullis->IsKinematic());
  n.ResetState(0);
  n.PostResetState(0);
  EXPECT_TRUE(portcullis->IsKinematic());
  // At 0.02 s a frame this is 3 s, longer than the release delay, so a release still pending would
  // have shown.
  for (int i = 0; i < 150; ++i) engine.Frame();
  EXPECT_EQ(n.LatchCount(), 2) << "the stopped release lets nothing go";

  // The input is still 1, and processing it after the reset starts a fresh two seconds.
  n.Process();
  for (int i = 0; i < 95; ++i) engine.Frame();  // 1.9 s
  EXPECT_EQ(n.LatchCount(), 2);
  // Brings the wait to 2.1 s, so the release is pinned between 1.9 and 2.1 s.
  for (int i = 0; i < 10; ++i) engine.Frame();
  EXPECT_EQ(n.LatchCount(), 0) << "released after 2 s";

  n.ResetState(0);
  n.PostResetState(0);
  EXPECT_EQ(n.LatchCount(), 2) << "a restarted level latches its doors again";
  // The welds were removed by the release, so the new ones must get back both the connected body
  // and the break force of the old.
  for (engine::Object* door : {&left, &right}) {
    auto* weld = door->GetComponent<engine::FixedJoint>();
    EXPECT_EQ(weld->ConnectedBody(), frame.GetComponent<engine::RigidBody>());
    EXPECT_FLOAT_EQ(weld->BreakForce(), 500);
  }
  n.ResetState(0);
  n.PostResetState(0);
  EXPECT_EQ(n.LatchCount(), 2) << "a second reset adds none";
}

}  // namespace
