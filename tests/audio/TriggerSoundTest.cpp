// Impact triggers: the loudness of an entry from the figure's or a listed body's speed and spin,
// the shortest time between two sounds, and the 6-bit level the host sends to clients.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "audio/Sound2.h"
#include "audio/StartSoundTrigger.h"
#include "audio/TriggerSound.h"
#include "character/Floppet.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "multiplayer/NetGame.h"
#include "multiplayer/NetIdentity.h"
#include "multiplayer/NetScope.h"
#include "multiplayer/NetStream.h"
#include "tests/audio/AudioFixture.h"

namespace {

using audiotest::AudioScene;

// Full scale is step 16 and each step is 2 dB, so a level is 16 + dB/2 with its fraction dropped
// toward zero. 0.5 is -6.02 dB, giving 12.99, step 12, and arrives as -8 dB or 0.398. 0.02 is
// -33.98 dB, giving -0.99, step 0, and arrives slightly louder, as -32 dB or 0.0251.
TEST(TriggerSoundLevel, ImpactsTravelInTwoDecibelStepsAndNeverArriveAboveFull) {
  struct Case {
    float impact;
    float arrives;
  } cases[] = {
      {1, 1}, {0.5f, 0.398f}, {0.1f, 0.1f}, {0.02f, 0.0251f}, {0.8f, 0.794f},
      {3e-5f, 3.162e-5f},  // -90 dB: still sent
  };
  for (const Case& c : cases) {
    auto q = TriggerSound::EncodeImpact(c.impact);
    ASSERT_TRUE(q) << c.impact;
    EXPECT_GE(*q, -32);
    EXPECT_LE(*q, 31);
    EXPECT_NEAR(TriggerSound::DecodeImpact(*q), c.arrives, c.arrives * 0.01f) << c.impact;
  }
  EXPECT_EQ(*TriggerSound::EncodeImpact(1), 16);
  // 1e-5 is -100 dB, below the -96 dB of the lowest step, and zero or a negative impact has no
  // level in dB; these yield no value rather than step -32.
  for (float faint : {0.0f, 1e-5f, -1.0f}) EXPECT_FALSE(TriggerSound::EncodeImpact(faint)) << faint;
  // Six signed bits reach 31, but steps above 16 would mean more than full scale, so decoding caps
  // them at 1.
  for (int q : {17, 31}) EXPECT_FLOAT_EQ(TriggerSound::DecodeImpact(q), 1) << "step " << q;
  EXPECT_NEAR(TriggerSound::DecodeImpact(-32), std::pow(10.0f, -96 / 20.0f), 1e-7f);
}

// The tests call ImpactOf and OnZoneEnter directly instead of letting bodies fall in, so each
// entry's speed, spin and moment are exact. Results are read from the impact returned or from the
// gongs playing in the scene.
class TriggerSoundTest : public AudioScene {
 protected:
  TriggerSound* trigger = nullptr;
  void SetUp() override {
    AudioScene::SetUp();
    engine::Object& o = scene.CreateObject("Gong");
    auto& box = o.AddComponent<engine::BoxCollider>();
    box.SetSize({2, 2, 2});
    box.SetIsTrigger(true);
    o.AddComponent<Sound2>().SetSample(MakeSample("gong", {"gong"}, 1.0f));
    trigger = &o.AddComponent<TriggerSound>();
  }
  // The body is parked 50 units up, far from the 2-unit zone, so physics causes no entry of its
  // own while frames run.
  engine::Collider& Body(const char* name, const char* tag, engine::Vector3 v, engine::Vector3 w = {}) {
    engine::Object& o = scene.CreateObject(name);
    o.GetTransform().SetPosition({0, 50, 0});
    o.SetTag(tag);
    auto& box = o.AddComponent<engine::BoxCollider>();
    auto& body = o.AddComponent<engine::RigidBody>();
    body.SetVelocity(v);
    body.SetAngularVelocity(w);
    return box;
  }
  /// A figure of one body moving at `v` (not a whole ragdoll: no frame may run after it).
  engine::Collider& Figure(engine::Vector3 v) {
    engine::Collider& c = Body("Figure", "Player", v);
    auto& f = c.GetObject().AddComponent<Floppet>();
    // The body list and the mass are filled in by hand, and the figure's mass equals that of its
    // only body, so the two agree.
    f.rigidbodies = {engine::Ref<engine::RigidBody>(c.GetObject().GetComponent<engine::RigidBody>())};
    f.mass = c.GetObject().GetComponent<engine::RigidBody>()->Mass();
    return c;
  }
  // Counts the sources playing now, not the sounds started: an expected total of 2 relies on the
  // earlier gong still sounding.
  static int Gongs() {
    int n = 0;
    for (engine::AudioSource* s : engine::AudioSource::All()) n += s->IsPlaying() && s->Clip() && s->Clip()->Name() == "gong";
    return n;
  }
  // Returns the first playing gong's volume, so older gongs must be stopped before a new one is
  // measured. With none playing, -1 fails any comparison with a real volume.
  static float GongVolume() {
    for (engine::AudioSource* s : engine::AudioSource::All())
      if (s->IsPlaying() && s->Clip() && s->Clip()->Name() == "gong") return s->Volume();
    return -1;
  }
};

TEST_F(TriggerSoundTest, TheFiguresSpeedSetsTheLoudness) {
  trigger->acceptPlayer = true;
  struct Case {
    float minV, maxV, speed;
    float want;  // < 0: nothing happens
  } cases[] = {
      {1, 3, 2, 0.5f}, {1, 3, 5, 1}, {1, 3, 0.5f, -1},
      {1, 3, 1, 0},       // exactly the lower bound: a silent impact
      {0, 0, 0, 1},       // no bounds: full
  };
  for (const Case& c : cases) {
    trigger->minVelocity = c.minV;
    trigger->maxVelocity = c.maxV;
    engine::Collider& f = Figure({c.speed, 0, 0});
    auto impact = trigger->ImpactOf(f);
    if (c.want < 0) {
      EXPECT_FALSE(impact) << c.speed;
    } else {
      ASSERT_TRUE(impact) << c.speed;
      EXPECT_NEAR(*impact, c.want, 1e-4f) << c.speed;
    }
    // Takes the tag off again, so the next case's figure is the only object tagged Player.
    f.GetObject().SetTag("Untagged");
  }
  engine::Collider& tagless = Body("Loose", "Untagged", {5, 0, 0});
  EXPECT_FALSE(trigger->ImpactOf(tagless)) << "not listed, not the player";
  trigger->acceptPlayer = false;
  engine::Collider& player = Figure({5, 0, 0});
  // Being on the list does not help the player: acceptPlayer alone decides for it.
  trigger->acceptColliders.emplace_back(&player);
  EXPECT_FALSE(trigger->ImpactOf(player)) << "the player never sets off a trigger that does not accept it";
}

// Speed and spin each give a share of their own range and the larger wins: (1.9 - 1) / (4 - 1) =
// 0.3 against (4 - 1) / (6 - 1) = 0.6. Spin without bounds adds nothing when speed has them, or
// the second case would be full. Unlike the player's, a listed body's impact of 0 counts as no
// impact.
TEST_F(TriggerSoundTest, AListedBodysSpeedAndSpinTakeTheLarger) {
  struct Case {
    float minV, maxV, minA, maxA;
    engine::Vector3 v, w;
    float want;
  } cases[] = {
      {0, 0, 0, 0, {0, 0, 0}, {0, 0, 0}, 1},              // no bounds
      {1, 4, 0, 0, {1.9f, 0, 0}, {0, 0, 0}, 0.3f},
      {1, 4, 1, 6, {1.9f, 0, 0}, {0, 4, 0}, 0.6f},        // spin gives more
      {1, 0, 0, 0, {1.5f, 0, 0}, {0, 0, 0}, 1},           // no upper speed: above the lower is full
      {0, 0, 2, 0, {0, 0, 0}, {0, 3, 0}, 1},              // spin above the lower, no upper: full
      {2, 4, 0, 0, {1, 0, 0}, {0, 0, 0}, -1},             // below: impact 0 ends it
      {2, 2, 0, 0, {3, 0, 0}, {0, 0, 0}, -1},             // equal bounds: 0
  };
  int n = 0;
  for (const Case& c : cases) {
    trigger->minVelocity = c.minV;
    trigger->maxVelocity = c.maxV;
    trigger->minAngular = c.minA;
    trigger->maxAngular = c.maxA;
    engine::Collider& b = Body(("Crate" + std::to_string(n)).c_str(), "Untagged", c.v, c.w);
    // Replaces the list, so only this case's body is accepted.
    trigger->acceptColliders = {engine::Ref<engine::Collider>(&b)};
    auto impact = trigger->ImpactOf(b);
    if (c.want < 0) {
      EXPECT_FALSE(impact) << "case " << n;
    } else {
      ASSERT_TRUE(impact) << "case " << n;
      EXPECT_NEAR(*impact, c.want, 1e-3f) << "case " << n;
    }
    ++n;
  }
}

TEST_F(TriggerSoundTest, TwoSoundsAreAtLeastMinDelayApartUntilAReset) {
  // Game time has to pass the first minDelay before even a first sound is allowed.
  for (int i = 0; i < 20; ++i) Frame();  // 0.4 s of game time
  trigger->acceptPlayer = true;
  engine::Collider& f = Body("Player", "Player", {});  // no speed bounds: any player entry is full
  trigger->OnZoneEnter(f);
  EXPECT_EQ(Gongs(), 1);
  EXPECT_NEAR(GongVolume(), 1, 1e-4f);
  for (int i = 0; i < 5; ++i) Frame();  // 0.1 s later
  trigger->OnZoneEnter(f);
  EXPECT_EQ(Gongs(), 1) << "within minDelay";
  trigger->ResetState(0);
  trigger->OnZoneEnter(f);
  EXPECT_EQ(Gongs(), 2) << "a reset allows a sound at once";
  // A full impact is 1, so no entry can reach a minVolume of 2.
  trigger->minVolume = 2;
  for (int i = 0; i < 15; ++i) Frame();
  trigger->OnZoneEnter(f);
  EXPECT_EQ(Gongs(), 2) << "below minVolume";
}

TEST_F(TriggerSoundTest, TheHostSendsTheLevelAndAClientPlaysItClamped) {
  engine::Object& scopeObject = scene.CreateObject("Level");
  auto& scope = scopeObject.AddComponent<Multiplayer::NetScope>();
  scope.netId = 4;
  scopeObject.AddComponent<Multiplayer::NetIdentity>().sceneId = 1;
  // The gong has no NetIdentity of its own and relies on the one above it, so it is parented
  // before the network starts.
  trigger->GetObject().SetParent(&scopeObject, true);
  scope.StartNetwork(true);
  for (int i = 0; i < 20; ++i) Frame();
  ASSERT_NE(trigger->evtImpact, 0u);
  ASSERT_TRUE(trigger->identity);
  trigger->acceptPlayer = true;
  trigger->minVelocity = 1;
  trigger->maxVelocity = 3;

  // One trigger and one scope play both ends in turn; isServer decides whether an entry is sent as
  // an event.
  Multiplayer::NetGame::isServer = true;
  trigger->OnZoneEnter(Figure({1, 0, 0}));  // exactly the lower bound
  EXPECT_EQ(scope.eventStream, nullptr) << "a silent impact raises no event";
  trigger->ResetState(0);
  trigger->OnZoneEnter(Figure({2, 0, 0}));  // 0.5
  ASSERT_NE(scope.eventStream, nullptr);
  // Moves the raised event into the frame queue, whose stream is then replayed as if it had been
  // received.
  scope.CollectFrame(5, 5);
  Multiplayer::NetStream* events = nullptr;
  {
    std::lock_guard lock(scope.frames.framesLock);
    ASSERT_EQ(scope.frames.eventQueue.size(), 1u);
    events = scope.frames.eventQueue.front().stream;
  }
  Multiplayer::NetGame::isServer = false;
  // Silences the host's own gong at 0.5, which GongVolume could otherwise find instead of the
  // client's.
  for (engine::AudioSource* s : engine::AudioSource::All()) s->Stop();
  trigger->ResetState(0);
  // The stream was just written, so it is rewound before it is read.
  events->Seek(0);
  scope.DeliverEvents(*events);
  EXPECT_NEAR(GongVolume(), 0.398f, 0.002f) << "2 dB steps toward -32 dB";

  // A step above full scale from a bad peer plays at full, not 31 times louder.
  for (engine::AudioSource* s : engine::AudioSource::All()) s->Stop();
  trigger->ResetState(0);
  Multiplayer::NetStream* forged = Multiplayer::NetStream::AllocStream(8);
  // 31 is the highest step the signed field holds, 30 dB over full scale. It goes straight to
  // OnImpact because EncodeImpact gives no more than 16 for a full impact.
  forged->Write(int32_t{31}, TriggerSound::kImpactBits);
  forged->Seek(0);
  trigger->OnImpact(*forged);
  forged->Release();
  EXPECT_NEAR(GongVolume(), 1, 1e-4f);
}

TEST_F(TriggerSoundTest, AStartTriggerPlaysItsSoundOnTheLevelsFirstFrameLoopedOrOnce) {
  for (bool loop : {true, false}) {
    engine::Object& o = scene.CreateObject(loop ? "Hum" : "Chime");
    auto& s = o.AddComponent<Sound2>();
    s.SetSample(MakeSample(loop ? "hum" : "chime", {"hit"}, 1.0f));
    auto& start = o.AddComponent<StartSoundTrigger>();
    // The sound and the loop flag are set before the first frame, since that frame starts the
    // sound.
    start.sound2.Reset(&s);
    start.loop = loop;
    Frame();
    ASSERT_TRUE(s.GetActiveSource()) << loop;
    EXPECT_TRUE(s.GetActiveSource()->IsPlaying()) << loop;
    EXPECT_EQ(s.activeLoop, loop);
  }
}

}  // namespace
