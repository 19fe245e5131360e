// The local player's grab feedback on real particle systems: the burst where a hand grabs, and
// with touch controls the glow of a hand held out to grab and the one flash of a locked arm.
#include <gtest/gtest.h>

#include "character/FloppetControls.h"
#include "character/FloppetHooks.h"
#include "character/FloppetMotion2.h"
#include "character/GrabParticles.h"
#include "character/Ragdoll.h"
#include "engine/render/ParticleSystem.h"
#include "tests/character/GrabRig.h"
#include "tests/support/ExpectNear.h"

using engine::Vector3;
using floppet_test::ExpectNear;
using namespace grab_test;

namespace {

// The figure, its controls and the six particle systems are shared by a whole test, so what one
// step of a test starts stays on until the component or the test stops it.
class GrabParticlesTest : public GrabTest {
 protected:
  void SetUp() override {
    GrabTest::SetUp();
    f = &Make();
    controls = &f->GetObject().AddComponent<FloppetControls>();
    f->controls = controls;
    f->motionControl2->SetEnabled(false);  // the hands' grab flags are set here, not by the muscles
    particles = &f->GetObject().AddComponent<GrabParticles>();
    for (auto* slot : {&particles->leftGrabSystem, &particles->rightGrabSystem, &particles->leftArmExtendSystem,
                       &particles->rightArmExtendSystem, &particles->leftArmLockSystem,
                       &particles->rightArmLockSystem}) {
      // Each system begins stopped with play-on-awake off; otherwise a playing system would prove
      // nothing about GrabParticles.
      auto& s = engine.CreateObject("particles").AddComponent<engine::ParticleSystem>();
      s.SetPlayOnAwake(false);
      s.Stop(true);
      *slot = &s;
    }
    particles->Initialize(*f->ragdoll);
    f->GetTransform().SetPosition({0, 5, 0});
    engine.Step();
  }
  Floppet* f = nullptr;
  FloppetControls* controls = nullptr;
  GrabParticles* particles = nullptr;
};

}  // namespace

TEST_F(GrabParticlesTest, AGrabBurstsAtTheGrabPointForTheLocalPlayerOnly) {
  struct Case {
    const char* name;
    bool local;
  };
  // The remote case has to come first: both cases use the same right-hand system, and a burst
  // begun by the local case could still be playing when the remote case expects silence.
  for (const Case& c : {Case{"remote", false}, Case{"local", true}}) {
    SCOPED_TRACE(c.name);
    f->isLocalPlayer = c.local;
    CollisionSensor& right = *f->ragdoll->partRightHand.sensor;
    // Drops the joint left by the previous case, so that the grabJoint check below speaks for this
    // case's grab.
    right.ReleaseGrab(0);
    engine::Object& post = engine.CreateObject("post");
    post.GetTransform().SetPosition(right.GetTransform().Position() + Vector3{0.1f, 0, 0});
    right.grabFilter = &post.AddComponent<engine::SphereCollider>();
    // The point lies about 0.054 from both the hand's centre and the post's, so a burst placed at
    // either centre would fail the position check.
    right.grabPosition = right.GetTransform().Position() + Vector3{0.05f, 0.02f, 0};
    right.grab = true;
    // Copied before the step, which may move the hand or rewrite grabPosition.
    const Vector3 point = right.grabPosition;
    engine.Step();
    // Without a real grab the remote case would pass for the wrong reason, its system being silent
    // because nothing was held.
    ASSERT_TRUE(right.grabJoint);
    EXPECT_EQ(particles->rightGrabSystem->IsPlaying(), c.local);
    EXPECT_FALSE(particles->leftGrabSystem->IsPlaying()) << "the other hand's burst";
    if (c.local) ExpectNear(particles->rightGrabSystem->GetTransform().Position(), point);
  }
}

TEST_F(GrabParticlesTest, TouchControlsGlowWhileAnArmReachesAndFlashOnceWhenItLocks) {
  f->isLocalPlayer = true;
  // The hooks read these locals by reference, so flipping one changes what the next frame sees.
  bool extend = true, leftLock = false;
  FloppetHooks::showArmExtendParticles = [&] { return extend; };
  FloppetHooks::showLeftArmLockParticles = [&] { return leftLock; };
  FloppetHooks::showRightArmLockParticles = [] { return false; };
  engine::ParticleSystem& leftGlow = *particles->leftArmExtendSystem;
  engine::ParticleSystem& rightGlow = *particles->rightArmExtendSystem;
  engine::ParticleSystem& leftFlash = *particles->leftArmLockSystem;

  controls->leftGrab = true;
  engine.Frame();
  EXPECT_TRUE(leftGlow.IsPlaying());
  EXPECT_FALSE(rightGlow.IsPlaying());
  ExpectNear(leftGlow.GetTransform().Position(), f->ragdoll->partLeftHand.transform->GetTransform().Position(), 1e-3f);
  controls->leftGrab = false;
  // Live particles are put in by hand, so the count of 0 below shows a clear and not merely the
  // end of emission.
  leftGlow.Emit(3);
  engine.Frame();
  EXPECT_FALSE(leftGlow.IsPlaying());
  EXPECT_EQ(leftGlow.ParticleCount(), 0) << "stopped and cleared";

  leftLock = true;
  engine.Frame();
  EXPECT_TRUE(leftFlash.IsPlaying());
  // Stopped by hand while leftLock stays true: if the flash followed the state of the lock instead
  // of its start, the next frame would play it again.
  leftFlash.Stop();
  engine.Frame();
  EXPECT_FALSE(leftFlash.IsPlaying()) << "once per lock";
  // The frame with the lock off is needed, since the flash answers the change from false to true;
  // without it the next true would count as the same lock.
  leftLock = false;
  engine.Frame();
  leftLock = true;
  engine.Frame();
  EXPECT_TRUE(leftFlash.IsPlaying()) << "the next lock flashes again";

  // Without the touch scheme's glow the arm systems are stopped.
  extend = false;
  controls->rightGrab = true;
  // Started by hand with the grab flag set, so that it ends up stopped shows the component
  // stopping it, not just declining to start it.
  rightGlow.Play();
  engine.Frame();
  EXPECT_FALSE(rightGlow.IsPlaying());
}
