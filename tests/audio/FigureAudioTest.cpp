// The listener on real figures (made from the checked-in template) and the figure's grab sound.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "audio/AudioRouting.h"
#include "audio/AudioTypes.h"
#include "audio/CollisionAudioSensor.h"
#include "audio/FloppetAudio.h"
#include "audio/FootCollisionAudioSensor.h"
#include "audio/Listener.h"
#include "audio/Sound2.h"
#include "audio/SoundLibrary.h"
#include "audio/SoundSourcePool.h"
#include "character/CollisionSensor.h"
#include "character/FloppetControls.h"
#include "character/Ragdoll.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "multiplayer/NetIdentity.h"
#include "multiplayer/NetScope.h"
#include "multiplayer/NetStream.h"
#include "tests/audio/AudioFixture.h"
#include "tests/character/FigureFixture.h"
#include "tests/support/ExpectNear.h"

using engine::Object;
using engine::Vector3;
using floppet_test::ExpectNear;

namespace {

// Joins the figure fixture with an offline audio system and one listener. The listener hangs under
// an object of its own, so a test can tell its home from a figure's head.
class FigureAudio : public figure_test::FigureTest {
 protected:
  static engine::AudioEngineOptions Offline() {
    engine::AudioEngineOptions o;
    o.offline = true;
    return o;
  }
  // The engine belongs to the base class, so it exists before this member is built and is still
  // there when the audio system is destroyed.
  engine::AudioSystem audio{Offline(), &engine};

  void SetUp() override {
    FigureTest::SetUp();
    engine::Log::SetEcho(false);
    RegisterAudioGameTypes();
    home = &engine.CreateObject("Cameras");
    // Created as a child of home from the start, because the parent it begins with is the one it
    // returns to whenever it does not ride on a single ear.
    Object& l = engine.CreateObject("Listener", home);
    listener = &l.AddComponent<Listener>();
  }
  Object& Head(Floppet& f) { return *f.ragdoll->partHead.transform; }
  Object* home = nullptr;
  Listener* listener = nullptr;
};

}  // namespace

TEST_F(FigureAudio, ListenerFollowsTheHeads) {
  EXPECT_EQ(Listener::instance.Get(), listener);
  EXPECT_TRUE(listener->GetObject().GetComponent<engine::AudioListener>()) << "the engine's ear rides along";
  EXPECT_EQ(listener->originalParent.Get(), home);
  Floppet& a = Make();
  Floppet& b = Make();
  // Moves the second figure away, so that the midpoint of the two heads differs from either head.
  b.GetObject().GetTransform().SetPosition(Vector3(4, 0, 2));
  engine.Frame();

  listener->AddFloppet(a);
  EXPECT_EQ(listener->GetObject().Parent(), &Head(a)) << "one ear: rides on it";
  ExpectNear(listener->GetTransform().LocalPosition(), Vector3::zero());

  listener->AddFloppet(b);
  EXPECT_EQ(listener->GetObject().Parent(), home) << "two ears: back home";
  // The parent changes within AddFloppet, but the place between two ears is worked out during a
  // frame, so one has to pass before the position is checked.
  engine.Frame();
  const Vector3 mid = (Head(a).GetTransform().Position() + Head(b).GetTransform().Position()) * 0.5f;
  ExpectNear(listener->GetTransform().Position(), mid, 1e-4f);

  listener->RemoveFloppet(a);
  // One ear is left, so the listener rides on it again at once, without a frame in between.
  EXPECT_EQ(listener->GetObject().Parent(), &Head(b));
  listener->RemoveFloppet(b);
  EXPECT_EQ(listener->GetObject().Parent(), home) << "no ears: back under the parent it started with";

  // An ear destroyed with its figure is dropped on the next update.
  listener->AddFloppet(a);
  listener->AddFloppet(b);
  // The figure goes without RemoveFloppet, which leaves a dead entry in the ear list for the
  // update to find.
  engine.DestroyImmediate(b.GetObject());
  listener->UpdateHierarchy();
  EXPECT_EQ(listener->earList.size(), 1u);
  EXPECT_EQ(listener->GetObject().Parent(), &Head(a));
}

TEST_F(FigureAudio, ListenerSitsAtTheMeanOfThreeEarsAndAveragesTheirTurns) {
  // Three local players: each ear weighs the same, whatever its place in the list.
  auto ear = [&](const char* name, Vector3 p, float yaw) -> Object& {
    Object& o = engine.CreateObject(name);
    o.GetTransform().SetPositionAndRotation(p, engine::Quaternion::AngleAxis(yaw, Vector3::up()));
    // An ear can be any object. Plain ones give exact positions and turns without a figure's
    // physics.
    listener->AddListenTransform(o);
    return o;
  };
  ear("first", {0, 0, 0}, 0);
  Object& second = ear("second", {3, 0, 0}, 30);
  ear("third", {0, 6, 3}, 90);
  EXPECT_EQ(listener->GetObject().Parent(), home);
  // The three places add up to (3, 6, 3), and a third of that is (1, 2, 1).
  engine.Frame();
  ExpectNear(listener->GetTransform().Position(), Vector3(1, 2, 1), 1e-4f);
  // The running slerp about one axis: 15 degrees after two ears, 15 + 75 / 3 = 40 after three.
  EXPECT_NEAR(engine::Quaternion::Angle(listener->GetTransform().Rotation(), engine::Quaternion::AngleAxis(40, Vector3::up())), 0,
              0.05f);
  // An ear gone between two hierarchy updates counts for nothing, not even its place.
  engine.DestroyImmediate(second);
  // No hierarchy update comes between the destruction and this frame, so the averaging itself has
  // to skip the dead ear.
  engine.Frame();
  // Only (0, 0, 0) and (0, 6, 3) are left, and half their sum is (0, 3, 1.5).
  ExpectNear(listener->GetTransform().Position(), Vector3(0, 3, 1.5f), 1e-4f);
  // The weight has to come from the count of living ears. The 90 degree ear is now the second, so
  // it pulls half way, to 45. Weighted by its place in the list it would pull only a third, to 30.
  EXPECT_NEAR(engine::Quaternion::Angle(listener->GetTransform().Rotation(), engine::Quaternion::AngleAxis(45, Vector3::up())), 0,
              0.05f);
}

TEST_F(FigureAudio, PinnedListenerIgnoresTheEarsUntilReleased) {
  Floppet& a = Make();
  Object& camera = engine.CreateObject("CustomizationCamera");
  camera.GetTransform().SetPosition(Vector3(0, 5, -3));
  listener->OverrideTransform(camera);
  EXPECT_TRUE(listener->transformOverride);
  EXPECT_EQ(listener->GetObject().Parent(), &camera);
  // The ear is remembered while the listener is pinned, though the parent stays the camera. That
  // is why releasing the pin below puts the listener straight onto this head.
  listener->AddFloppet(a);
  engine.Frame();
  EXPECT_EQ(listener->GetObject().Parent(), &camera);
  ExpectNear(listener->GetTransform().Position(), Vector3(0, 5, -3), 1e-5f);
  listener->EndTransfromOverride();
  EXPECT_EQ(listener->GetObject().Parent(), &Head(a));
  // The screen-effects director's way: clear the flag, then update.
  listener->OverrideTransform(camera);
  listener->transformOverride = false;
  // This call is what picks the parent again from the ears, which are still in the list from
  // before the second override.
  listener->UpdateHierarchy();
  EXPECT_EQ(listener->GetObject().Parent(), &Head(a));
}

TEST_F(FigureAudio, GrabTapPlaysTheGrabSoundAtThatHand) {
  Object& root = engine.CreateObject("Audio");
  root.AddComponent<AudioRouting>();
  engine.CreateObject("Pool", &root).AddComponent<SoundSourcePool>();
  Floppet& f = Make();
  FloppetAudio* sounds = f.GetObject().GetComponentInChildren<FloppetAudio>();
  ASSERT_TRUE(sounds) << "the head hook gives every figure its sounds";
  ASSERT_TRUE(sounds->grab && sounds->underwater && sounds->underwaterBubble);
  EXPECT_EQ(sounds->grab->sample, "grab");
  EXPECT_EQ(sounds->grab->Channel(), AudioChannel::Grab);
  // The sample is built by hand around a generated tone and marked as loaded, so the test needs no
  // sound file.
  auto sample = std::make_shared<SoundLibrary::SerializedSample>();
  sample->name = "grab";
  sample->AddClip("Grab/grab-1.wav", "grab-1", nullptr, audiotest::Tone("grab-1", 900, 0.3f));
  sample->loaded = true;
  sounds->grab->SetSample(sample);
  engine.Frame();  // first frame: the hands are subscribed

  auto playing = [] {
    // Looks through all sources but keeps only those playing the grab clip, so other sounds of the
    // scene cannot upset the count.
    std::vector<engine::AudioSource*> out;
    for (engine::AudioSource* s : engine::AudioSource::All())
      if (s->IsPlaying() && s->Clip() && s->Clip()->Name() == "grab-1") out.push_back(s);
    return out;
  };
  for (CollisionSensor* hand : {f.ragdoll->partLeftHand.sensor.Get(), f.ragdoll->partRightHand.sensor.Get()}) {
    ASSERT_TRUE(hand);
    // Volume and pitch may differ from one grab to the next, so each hand is tried a dozen times
    // against the whole allowed range.
    for (int i = 0; i < 12; ++i) {
      Object& handObject = hand->GetObject();
      hand->onGrabTap.Invoke(&handObject, Vector3(), nullptr, Vector3());
      auto now = playing();
      // Exactly one source: a grab must neither go unheard nor play on both hands or twice on one.
      ASSERT_EQ(now.size(), 1u);
      engine::AudioSource* s = now[0];
      EXPECT_GE(s->Volume(), 0.5f);
      EXPECT_LE(s->Volume(), 1.5f);
      EXPECT_GE(s->Pitch(), 0.95f);
      EXPECT_LE(s->Pitch(), 1.05f);
      // The sound sits at the hand that grabbed, although the position passed with the event is
      // zero.
      ExpectNear(s->GetTransform().Position(), handObject.GetTransform().Position(), 1e-4f);
      // Frees the stage for the next round, since the 0.3 s tone would otherwise still be playing
      // and be counted again.
      s->Stop();
    }
  }
  // Gone with its figure: the sensors no longer call it.
  engine.DestroyImmediate(*sounds);
  // The sensors outlive the sound component, so a subscription left behind would call into a
  // destroyed object.
  EXPECT_TRUE(f.ragdoll->partLeftHand.sensor->onGrabTap.Empty()) << "unsubscribed";
  EXPECT_TRUE(f.ragdoll->partRightHand.sensor->onGrabTap.Empty());
  f.ragdoll->partLeftHand.sensor->onGrabTap.Invoke(nullptr, Vector3(), nullptr, Vector3());
  EXPECT_TRUE(playing().empty());
}

// On the host each grab is raised on the player's identity; a peer that receives the frame's
// events plays the grab at the same hand. Offline (neither host nor recording) nothing is sent.
TEST_F(FigureAudio, HostRaisesTheGrabEventAndReceiversPlayIt) {
  Object& audioRoot = engine.CreateObject("Audio");
  audioRoot.AddComponent<AudioRouting>();
  engine.CreateObject("Pool", &audioRoot).AddComponent<SoundSourcePool>();
  Object& scopeObject = engine.CreateObject("Players");
  auto& scope = scopeObject.AddComponent<Multiplayer::NetScope>();
  // The scope's and the identity's numbers are set before StartNetwork, and the figure is placed
  // under the player before it too.
  scope.netId = 3;
  Object& player = engine.CreateObject("Player", &scopeObject);
  player.AddComponent<Multiplayer::NetIdentity>().sceneId = 1;
  Floppet& f = Make();
  f.GetObject().SetParent(&player, true);
  scope.StartNetwork(true);
  FloppetAudio* sounds = f.GetObject().GetComponentInChildren<FloppetAudio>();
  ASSERT_TRUE(sounds);
  auto sample = std::make_shared<SoundLibrary::SerializedSample>();
  sample->name = "grab";
  sample->AddClip("Grab/grab-1.wav", "grab-1", nullptr, audiotest::Tone("grab-1", 900, 0.3f));
  sample->loaded = true;
  sounds->grab->SetSample(sample);
  engine.Frame();
  // A number other than 0 shows that the grab event has been registered. Without it the host part
  // below would have nothing to raise.
  ASSERT_NE(sounds->evtGrab, 0u);
  auto stopAll = [] {
    for (engine::AudioSource* s : engine::AudioSource::All()) s->Stop();
  };
  // Tells the hands apart by place alone: a source counts if it plays the grab clip within a
  // millimetre of the given point.
  auto grabAt = [](const Vector3& where) {
    for (engine::AudioSource* s : engine::AudioSource::All())
      if (s->IsPlaying() && s->Clip() && s->Clip()->Name() == "grab-1" &&
          Vector3::Distance(s->GetTransform().Position(), where) < 1e-3f)
        return true;
    return false;
  };
  const Vector3 right = f.ragdoll->partRightHand.transform->GetTransform().Position();
  const Vector3 left = f.ragdoll->partLeftHand.transform->GetTransform().Position();
  // The hands must lie well apart, or one sound could match both of them.
  ASSERT_GT(Vector3::Distance(left, right), 0.1f);

  // Offline: the sound, no event.
  f.ragdoll->partRightHand.sensor->onGrabTap.Invoke(nullptr, Vector3(), nullptr, Vector3());
  EXPECT_TRUE(grabAt(right));
  // The stream is created only when there is an event to write, so a null pointer proves that
  // nothing was raised.
  EXPECT_EQ(scope.eventStream, nullptr);
  stopAll();

  // Host: the event carries the hand.
  Multiplayer::NetGame::isServer = true;
  f.ragdoll->partRightHand.sensor->onGrabTap.Invoke(nullptr, Vector3(), nullptr, Vector3());
  ASSERT_NE(scope.eventStream, nullptr);
  // Collecting the frame moves what was raised into the frame queue, where a sender would find it.
  scope.CollectFrame(5, 5);
  Multiplayer::NetStream* events = nullptr;
  {
    // The event queue is guarded by this lock. The inner block lets go of it before the events are
    // delivered below.
    std::lock_guard lock(scope.frames.framesLock);
    ASSERT_EQ(scope.frames.eventQueue.size(), 1u);
    // Only the pointer is borrowed. The entry stays in the queue, so the stream is still there
    // when it is read.
    events = scope.frames.eventQueue.front().stream;
  }
  // The host has already played its own grab at the right hand. It has to be silenced, or it would
  // pass for the receiver's.
  stopAll();
  // One process plays both roles in turn. The flags are static, so switching them turns the same
  // scope and figure from host into receiver.
  Multiplayer::NetGame::isServer = false;
  Multiplayer::NetGame::isClient = true;
  // The stream stands where writing ended and has to be rewound before it can be read.
  events->Seek(0);
  scope.DeliverEvents(*events);
  EXPECT_TRUE(grabAt(right)) << "the receiver plays the right hand's grab";
  EXPECT_FALSE(grabAt(left));
  EXPECT_EQ(scope.eventStream, nullptr) << "a receiver does not raise it again";
}

// The head hook gives a figure's head, trunk and hands a collision-sound sensor and its feet a
// footstep sensor, each part's material named by its surface; the figure's first frame numbers
// them from 0 down.
TEST_F(FigureAudio, AFiguresPartsSoundByTheirSurfacesAndReportBeforeLevelBodies) {
  Floppet& f = Make();
  engine.Frame();
  Ragdoll& r = *f.ragdoll;
  // The hands share the trunk's surface, and only the feet are expected to carry the footstep
  // sensor.
  struct Case {
    FloppetSegment* part;
    const char* surface;
    bool foot;
  } cases[] = {{&r.partHead, "RagdollHead", false},     {&r.partChest, "RagdollBody", false},
               {&r.partWaist, "RagdollBody", false},    {&r.partHips, "RagdollBody", false},
               {&r.partLeftHand, "RagdollBody", false}, {&r.partRightHand, "RagdollBody", false},
               {&r.partLeftFoot, "RagdollFeet", true},  {&r.partRightFoot, "RagdollFeet", true}};
  std::vector<int> ids;
  for (const Case& c : cases) {
    auto* sensor = c.part->transform->GetComponent<CollisionAudioSensor>();
    ASSERT_TRUE(sensor) << c.part->transform->Name();
    // The footstep sensor derives from the collision sensor, so the lookup above finds either kind
    // and the cast tells them apart.
    EXPECT_EQ(dynamic_cast<FootCollisionAudioSensor*>(sensor) != nullptr, c.foot) << c.part->transform->Name();
    EXPECT_EQ(c.part->collider->EffectiveMaterial().name, c.surface) << c.part->transform->Name();
    EXPECT_LE(sensor->id, 0);
    ids.push_back(sensor->id);
  }
  // Sorting puts equal numbers side by side, where adjacent_find can see them, and the highest
  // number last, which must be 0.
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end()) << "each part its own number";
  EXPECT_EQ(ids.back(), 0);
  // The ball has a surface name of its own but no sensor, so it reports no collisions for sound.
  EXPECT_FALSE(r.partBall.transform->GetComponent<CollisionAudioSensor>());
  EXPECT_EQ(r.partBall.collider->EffectiveMaterial().name, "RagdollBall");
  EXPECT_EQ(r.partLeftFoot.transform->GetComponent<FootCollisionAudioSensor>()->floppet.Get(), &f);
}

// A footstep's pace is the slower of what the stick asks (twice the walk speed, plus half a
// metre a second) and how fast the figure crosses the ground.
TEST_F(FigureAudio, AFootstepsPaceIsTheSlowerOfTheStickAndTheFiguresSpeed) {
  // A figure's sound component without its emitters hears no underwater loop.
  EXPECT_FALSE(engine.CreateObject("Bare").AddComponent<FloppetAudio>().UnderwaterPlaying());
  Floppet& f = Make();
  engine.Frame();
  auto* foot = f.ragdoll->partLeftFoot.transform->GetComponent<FootCollisionAudioSensor>();
  ASSERT_TRUE(foot);
  // Without controls the stick asks for the half metre a second alone.
  f.controls.Reset();
  // Every body gets the same velocity, so the figure's speed is known whichever bodies it is taken
  // from. Empty slots in the list are skipped.
  for (auto& b : f.rigidbodies)
    if (b) b->SetVelocity({3, 0, 0});
  // The figure moves at 3 m/s, but the stick allows just 0.5, and the slower one wins.
  EXPECT_NEAR(foot->Pace(), 0.5f, 1e-3f);
  f.controls.Reset(&f.GetObject().AddComponent<FloppetControls>());
  // Worked through: 2 * 0.5 + 0.5 = 1.5 is below 3. With a walk speed of 2 the stick asks for 4.5,
  // below the 5 of (3, 4) across the ground. In the third case the fall of 5 does not count, so
  // the ground speed of 2 wins. At rest the pace is 0.
  struct Case {
    float walkSpeed;
    Vector3 velocity;
    float pace;
  } cases[] = {{0.5f, {3, 0, 0}, 1.5f}, {2, {3, 0, 4}, 4.5f}, {2, {2, -5, 0}, 2}, {0, {0, 0, 0}, 0}};
  for (const Case& c : cases) {
    f.controls->walkSpeed = c.walkSpeed;
    for (auto& b : f.rigidbodies)
      if (b) b->SetVelocity(c.velocity);
    EXPECT_NEAR(foot->Pace(), c.pace, 1e-3f) << c.walkSpeed;
  }
}
