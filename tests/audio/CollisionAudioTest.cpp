// Collision sounds: which surface a material is, the surface-pair table a scene builds (mirrors,
// defaults, numbering), the host's contact filter, and the event a client plays from.
#include <gtest/gtest.h>

#include <memory>

#include "audio/AudioSourcePool.h"
#include "audio/AudioUtils.h"
#include "audio/CollisionAudioEngine.h"
#include "audio/CollisionAudioSensor.h"
#include "audio/FloppetAudio.h"
#include "audio/FootCollisionAudioSensor.h"
#include "character/Floppet.h"
#include "audio/Listener.h"
#include "audio/SampleLibrary.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "multiplayer/NetGame.h"
#include "multiplayer/NetReplaySeam.h"
#include "tests/audio/AudioFixture.h"
#include "tests/multiplayer/StreamTestUtil.h"

using audiotest::AudioScene;
using engine::Vector3;

namespace {

// Each call makes a new material, unlike PhysicsMaterial::Named, which hands back the same object
// for the same name. Resolve takes a bare pointer, so the caller has to hold the returned
// shared_ptr for as long as the material is being resolved.
std::shared_ptr<engine::PhysicsMaterial> Material(const std::string& name) {
  auto m = std::make_shared<engine::PhysicsMaterial>();
  m->name = name;
  return m;
}

// The cases fix the matching rules: letter case does not count, the surface name may stand
// anywhere in the material name, and one or more "(Instance)" suffixes do no harm. "HardStone"
// contains both Hard and Stone and has to come out as Hard, so a reordering of the surface values
// can change what such names resolve to.
TEST(SurfaceTypes, MaterialsResolveByName) {
  struct Case {
    const char* name;
    SurfaceType surface;
  } cases[] = {
      {"Wood (Instance)", SurfaceType::Wood},  {"wood", SurfaceType::Wood},
      {"polishedWoodFloor", SurfaceType::Wood}, {"GLASSSHARD", SurfaceType::GlassShard},
      {"MetalSheet", SurfaceType::MetalSheet},  {"HardStone", SurfaceType::Hard},  // first contained, by value
      {"Minecart (Instance)", SurfaceType::MineCart}, {"stone (Instance)", SurfaceType::Stone},
      {"Wood (Instance) (Instance)", SurfaceType::Wood},
  };
  for (const Case& c : cases) {
    auto m = Material(c.name);
    EXPECT_EQ(SurfaceTypes::Resolve(m.get()), c.surface) << c.name;
  }
  // No material counts as stone, not as unknown. The sensor tests below lean on this: their
  // colliders carry no material and still find the Stone default.
  EXPECT_EQ(SurfaceTypes::Resolve(nullptr), SurfaceType::Stone);

  // Unknown names log each time.
  engine::LogCapture log;
  // The same pointer is resolved twice and two errors are expected, so a cached answer must not
  // swallow the second message.
  auto odd = Material("velvet");
  EXPECT_EQ(SurfaceTypes::Resolve(odd.get()), SurfaceType::Unknown);
  EXPECT_EQ(SurfaceTypes::Resolve(odd.get()), SurfaceType::Unknown);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "No suface for physics material velvet"));
  // A material made where a freed one lived is not taken for it.
  for (const char* name : {"Wood", "Stone", "Bell"}) {
    // The material dies at the end of each turn, so the next one may get the same address. A cache
    // that went by address alone would then answer "Stone" with the surface of "Wood".
    auto m = Material(name);
    EXPECT_EQ(SurfaceTypes::Name(SurfaceTypes::Resolve(m.get())), name);
  }
}

// Scene for the table and sensor tests. The engine's root object starts inactive; a test hangs its
// configurations below it with Config and then activates it, and that activation builds the
// surface-pair table. Configurations and banks belong to the scene, so the references the helpers
// return hold for the length of the test.
class CollisionAudio : public AudioScene {
 protected:
  void SetUp() override {
    AudioScene::SetUp();
    engine::PhysicsWorld::Get();
    auto& poolObject = scene.CreateObject("Impacts");
    // Kept inactive while the component is added, so that poolId has its value before the pool is
    // activated.
    poolObject.SetActive(false);
    poolObject.AddComponent<AudioSourcePool>().poolId = AudioSourcePoolId::Impacts;
    poolObject.SetActive(true);
    scene.CreateObject("Ears").AddComponent<Listener>();
    root = &scene.CreateObject("CollisionAudio");
    // Left inactive on purpose: the table is built from the configurations found at activation, so
    // a test has to add them first and call SetActive(true) afterwards.
    root->SetActive(false);
    eng = &root->AddComponent<CollisionAudioEngine>();
  }
  void TearDown() override {
    // These flags are static and outlive the test. A client or replay flag left standing would
    // silence the sensors of the tests that follow.
    Multiplayer::NetGame::isClient = Multiplayer::NetGame::isServer = false;
    Multiplayer::NetReplaySeam::isPlaying = false;
    SurfaceTypes::ClearCache();
  }
  // A bank with one clip and one loudness value for it. It is filled while its object is inactive
  // and activated last, so activation meets complete data.
  SampleLibrary& Bank() {
    auto& o = scene.CreateObject("Bank");
    o.SetActive(false);
    auto& bank = o.AddComponent<SampleLibrary>();
    bank.clips.push_back(audiotest::Tone("hit", 300.0f, 1.0f));
    bank.clipsRms = {0.3f};
    // Limits far above what a test plays, so that a missing sound points to the decision under
    // test and not to a full voice count.
    bank.maxVoices = bank.maxVoicesPerEntity = 1000;
    o.SetActive(true);
    return bank;
  }
  // Adds a configuration for one pair of surfaces, below the engine's root unless another parent
  // is given. Only the hit rule gets a bank, a new one per call; a test that wants slides to sound
  // has to set slide.sampleLib itself, as TheEngineDecidesByPairAndSlideShare does.
  CollisionAudioSurfSurfConfig& Config(const std::string& name, SurfaceType a, SurfaceType b, bool isDefault = false,
                                       engine::Object* parent = nullptr) {
    auto& c = scene.CreateObject(name, parent ? parent : root).AddComponent<CollisionAudioSurfSurfConfig>();
    c.surf1 = a;
    c.surf2 = b;
    c.isDefault = isDefault;
    c.hit.sampleLib.Reset(&Bank());
    return c;
  }
  engine::Object* root = nullptr;
  CollisionAudioEngine* eng = nullptr;
};

// Two authored configurations are enough to show the three ways a cell gets filled: directly, as
// the mirror of the reversed pair, and as a clone of the row's default. Resolve returns the entry
// in the cell, which may be a generated one; ResolveFinal follows it back to the authored
// configuration.
TEST_F(CollisionAudio, MirrorsAndDefaultsFillTheTable) {
  CollisionAudioSurfSurfConfig& stone = Config("StoneDefault", SurfaceType::Stone, SurfaceType::Stone, true);
  CollisionAudioSurfSurfConfig& woodStone = Config("WoodOnStone", SurfaceType::Wood, SurfaceType::Stone);
  root->SetActive(true);
  EXPECT_EQ(CollisionAudioEngine::instance.Get(), eng);

  EXPECT_EQ(eng->Resolve(SurfaceType::Stone, SurfaceType::Stone), &stone);
  EXPECT_EQ(eng->Resolve(SurfaceType::Wood, SurfaceType::Stone), &woodStone);
  // Only Wood on Stone was authored. The reversed cell holds a separate generated object, which is
  // why its name is checked here and its origin through ResolveFinal.
  CollisionAudioSurfSurfConfig* mirror = eng->Resolve(SurfaceType::Stone, SurfaceType::Wood);
  ASSERT_NE(mirror, nullptr);
  EXPECT_EQ(mirror->GetObject().Name(), "StoneWoodMirror");
  EXPECT_EQ(eng->ResolveFinal(SurfaceType::Stone, SurfaceType::Wood), &woodStone);
  // The default fills every empty cell of its row but the ball's.
  CollisionAudioSurfSurfConfig* glass = eng->Resolve(SurfaceType::Stone, SurfaceType::GlassPanel);
  ASSERT_NE(glass, nullptr);
  // The name is built from row, column, "Cloned" and the name of the default it was copied from.
  EXPECT_EQ(glass->GetObject().Name(), "StoneGlassPanelClonedStoneDefault");
  EXPECT_EQ(eng->ResolveFinal(SurfaceType::Stone, SurfaceType::GlassPanel), &stone);
  // Cells filled from a default are mirrored too, so GlassPanel on Stone resolves although neither
  // surface order was authored.
  EXPECT_EQ(eng->Resolve(SurfaceType::GlassPanel, SurfaceType::Stone)->GetObject().Name(), "GlassPanelStoneMirror");
  EXPECT_EQ(eng->Resolve(SurfaceType::Stone, SurfaceType::RagdollBall), nullptr);
  // Wood has no default of its own, so its row holds just what was authored or mirrored into it,
  // and wood on wood stays empty.
  EXPECT_EQ(eng->Resolve(SurfaceType::Wood, SurfaceType::Wood), nullptr);
  EXPECT_EQ(eng->Resolve(SurfaceType::Unknown, SurfaceType::Stone), nullptr);

  // Numbering: the row of the default, cells that held a configuration, hit then slide.
  // Stone row in value order: Stone (the default itself) then Wood (the mirror).
  EXPECT_EQ(stone.hit.netId, 0);
  // Two numbered cells with two rules each give ids 0 to 3: stone hit 0, stone slide 1, mirror hit
  // 2, mirror slide 3. The clones take no number, and neither does the Wood row, which has no
  // default. Id 4 is therefore the first that finds nothing.
  EXPECT_EQ(stone.slide.netId, 1);
  EXPECT_EQ(mirror->hit.netId, 2);
  EXPECT_EQ(eng->GetConfig(0), &stone.hit);
  EXPECT_EQ(eng->GetConfig(3), &mirror->slide);
  EXPECT_EQ(eng->GetConfig(4), nullptr);
  EXPECT_EQ(eng->numberedRules, 4u);

  // A rebuild replaces the generated entries rather than stacking them.
  const size_t generated = eng->runtimeConfigs->Children().size();
  // The authored configurations stay, but the generated ones are replaced, so the pointers mirror
  // and glass must not be used past this call.
  eng->RebuildMap();
  EXPECT_EQ(eng->runtimeConfigs->Children().size(), generated);
  EXPECT_EQ(eng->ResolveFinal(SurfaceType::Stone, SurfaceType::GlassPanel), &stone);
}

// The first configuration fills Wood/Stone and, by mirroring, Stone/Wood. The second is then
// written to a cell already taken: the error names the pair in the second one's order, and both
// cells end up leading to it, so the older mirror does not survive in either direction.
TEST_F(CollisionAudio, ASecondConfigurationOfOneCellIsReportedAndWins) {
  Config("WoodStone", SurfaceType::Wood, SurfaceType::Stone);
  CollisionAudioSurfSurfConfig& later = Config("StoneWood", SurfaceType::Stone, SurfaceType::Wood);
  // The capture has to exist before the activation, since the error is logged while the table is
  // being built.
  engine::LogCapture log;
  root->SetActive(true);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "CollisionAudioSurfSurfConfig already defined for Stone Wood"));
  EXPECT_EQ(eng->ResolveFinal(SurfaceType::Stone, SurfaceType::Wood), &later);
  EXPECT_EQ(eng->ResolveFinal(SurfaceType::Wood, SurfaceType::Stone), &later);
}

TEST_F(CollisionAudio, MoreRulesThanTheEventCanNameAreWarnedAbout) {
  // Each default row numbers 2 rules per surface it reaches; 8 self-paired defaults fill their
  // rows' 19-cell... rather: numbering counts only cells that held a configuration, so make
  // enough explicit pairs under defaults.
  const auto& all = SurfaceTypes::Values();
  int pairs = 0;
  for (SurfaceType a : all) {
    if (a == SurfaceType::Unknown) continue;
    // A default is needed for each row, because rows without one are not numbered and would add
    // nothing to the count.
    Config("d", a, a, true);
    for (SurfaceType b : all)
      if (static_cast<int>(b) > static_cast<int>(a)) {
        // Taking b above a by value adds a pair of different surfaces once. The reversed cell
        // comes from mirroring; authoring it as well would raise the "already defined" error.
        Config("p", a, b);
        ++pairs;
      }
  }
  engine::LogCapture log;
  root->SetActive(true);
  // An assertion, because the warning is due only above this bound; with fewer surfaces the next
  // check would fail for the wrong reason.
  ASSERT_GT(eng->numberedRules, CollisionAudioEngine::kMaxSentRules);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "play on the host only"));
  EXPECT_GT(pairs, 100);
  // A rule numbered 256 or more never goes out: in 8 bits it would name rule id - 256.
  CollisionAudioEvent e{256, AudioChannel::Physics, {}, 1, 1};
  EXPECT_FALSE(e.Sendable());
  e.rule = 255;
  EXPECT_TRUE(e.Sendable());
}

// Writes an event, rewinds the stream and reads it back. The fields are quantised on the way, so
// they are compared within tolerances, while rule and channel have to match exactly.
TEST(CollisionAudioEvent, RoundTripsItsFields) {
  struct Case {
    uint16_t rule;
    AudioChannel channel;
    Vector3 offset;
    float rmsDB, pitch;
  } cases[] = {
      {0, AudioChannel::Physics, {0, 0, 0}, 0, 1},
      {255, AudioChannel::Footsteps, {1.5f, -0.5f, 20}, -40, 0.9f},
      {17, AudioChannel::Body, {-99, 50, 0.2f}, 20, 2.0f},
  };
  for (const Case& c : cases) {
    // The cases give loudness in dB, but the event holds it as a linear value, so it is converted
    // here and back again for the comparison.
    const CollisionAudioEvent sent{c.rule, c.channel, c.offset, AudioUtils::DBToValue(c.rmsDB, -120), c.pitch};
    auto s = Multiplayer::TestUtil::Fresh();
    sent.Write(*s);
    const int bits = s->Position();
    s->Seek(0);
    const CollisionAudioEvent got = CollisionAudioEvent::Read(*s);
    // The read must stop where the write stopped; a difference of even one bit would shift
    // whatever follows in the stream.
    EXPECT_EQ(s->Position(), bits) << "read what was written";
    EXPECT_EQ(got.rule, c.rule);
    EXPECT_EQ(got.channel, c.channel);
    // The length of the error vector is measured, so the tolerance covers the three axes together.
    EXPECT_NEAR((got.offset - c.offset).Magnitude(), 0, 0.25f);
    EXPECT_NEAR(AudioUtils::ValueToDB(got.rms), c.rmsDB, 1.01f);
    // Pitch is compared in cents, which makes the tolerance relative: 38 cents is about 2.2
    // percent, whether the pitch is 0.9 or 2.
    EXPECT_NEAR(AudioUtils::RatioToCents(got.pitch), AudioUtils::RatioToCents(c.pitch), 38.0f);
  }
  // Far offsets are clamped by the quantiser.
  auto s = Multiplayer::TestUtil::Fresh();
  // 500 lies outside the range and comes back as about 100, whereas the -99 in the cases above
  // still passes unclamped.
  CollisionAudioEvent{1, AudioChannel::Physics, {500, 0, 0}, 1, 1}.Write(*s);
  s->Seek(0);
  EXPECT_NEAR(CollisionAudioEvent::Read(*s).offset.x, 100, 0.2f);
}

// Sends a pitch above the limit, one inside it and one below, and expects the outer two at
// kMaxPitch and kMinPitch after the trip.
TEST(CollisionAudioEvent, AReceivedPitchIsHeldToWhatTheMixerPlays) {
  struct Case {
    float sentPitch, received;
  } cases[] = {{15, CollisionAudioEvent::kMaxPitch}, {0.07f, 0.07f}, {0.01f, CollisionAudioEvent::kMinPitch}};
  for (const Case& c : cases) {
    auto s = Multiplayer::TestUtil::Fresh();
    CollisionAudioEvent{1, AudioChannel::Physics, {}, 1, c.sentPitch}.Write(*s);
    s->Seek(0);
    // The tolerance grows with the expected value: for 0.07 it is 0.0021, where a fixed one fit
    // for the upper limit would be too coarse to tell 0.07 from its neighbours.
    EXPECT_NEAR(CollisionAudioEvent::Read(*s).pitch, c.received, c.received * 0.03f) << c.sentPitch;
  }
  // Too quiet to matter: not sent.
  EXPECT_FALSE((CollisionAudioEvent{1, AudioChannel::Physics, {}, AudioUtils::DBToValue(-97, -120), 1}.Sendable()));
  // The two checks put the loudness limit for sending between -97 and -95 dB, with a rule number
  // that would otherwise be sent.
  EXPECT_TRUE((CollisionAudioEvent{1, AudioChannel::Physics, {}, AudioUtils::DBToValue(-95, -120), 1}.Sendable()));
}

TEST_F(CollisionAudio, TheEngineDecidesByPairAndSlideShare) {
  CollisionAudioSurfSurfConfig& c = Config("StoneDefault", SurfaceType::Stone, SurfaceType::Stone, true);
  c.slide.sampleLib.Reset(&Bank());
  c.slideTreshold = 0.6f;
  root->SetActive(true);
  // The body is looked at before the feet: body against feet counts as Body, and feet give
  // Footsteps only when no body surface takes part. The remaining pair here falls to Physics.
  EXPECT_EQ(CollisionAudioEngine::ChannelOf(SurfaceType::RagdollBody, SurfaceType::RagdollFeet), AudioChannel::Body);
  EXPECT_EQ(CollisionAudioEngine::ChannelOf(SurfaceType::Stone, SurfaceType::RagdollFeet), AudioChannel::Footsteps);
  EXPECT_EQ(CollisionAudioEngine::ChannelOf(SurfaceType::Stone, SurfaceType::Wood), AudioChannel::Physics);
  EXPECT_TRUE(eng->ReportCollision(nullptr, SurfaceType::Stone, SurfaceType::Stone, {}, 50, 3, 0, 1, 1));
  // Stone on wood was not authored; it sounds through the entry cloned from the Stone default. The
  // two calls after it fail because their cells are empty: the ball is left out of the default's
  // row, and wood has no default.
  EXPECT_TRUE(eng->ReportCollision(nullptr, SurfaceType::Stone, SurfaceType::Wood, {}, 50, 3, 0, 1, 1));
  EXPECT_FALSE(eng->ReportCollision(nullptr, SurfaceType::Stone, SurfaceType::RagdollBall, {}, 50, 3, 0, 1, 1));
  EXPECT_FALSE(eng->ReportCollision(nullptr, SurfaceType::Wood, SurfaceType::Wood, {}, 50, 3, 0, 1, 1));
  // With a solo surface set, a pair passes if one of its two surfaces is the solo one, so stone on
  // stone falls silent while stone on wood still sounds.
  eng->soloSurface = SurfaceType::Wood;
  EXPECT_FALSE(eng->ReportCollision(nullptr, SurfaceType::Stone, SurfaceType::Stone, {}, 50, 3, 0, 1, 1));
  EXPECT_TRUE(eng->ReportCollision(nullptr, SurfaceType::Stone, SurfaceType::Wood, {}, 50, 3, 0, 1, 1));
  eng->soloSurface = SurfaceType::Unknown;

  // Slide share exactly at the threshold plays the impact: 0.6 of (0.8, 0.6).
  SampleLibrary& hitBank = *c.hit.sampleLib;
  SampleLibrary& slideBank = *c.slide.sampleLib;
  // The reports above have already played from the hit bank, so the counts are taken first and
  // only their growth is compared.
  const size_t hits = hitBank.playingLoudness.size(), slides = slideBank.playingLoudness.size();
  // The share is the second speed over the length of both: 0.6 / sqrt(0.64 + 0.36) = 0.6, which
  // equals the threshold and stays an impact. With 0.7 below it is 0.6 / 0.92 = 0.65, and the
  // slide plays.
  c.PlayImpact(nullptr, AudioChannel::Physics, {}, 50, 0.8f, 0.6f, 1, 1);
  EXPECT_EQ(hitBank.playingLoudness.size(), hits + 1);
  c.PlayImpact(nullptr, AudioChannel::Physics, {}, 50, 0.7f, 0.6f, 1, 1);
  EXPECT_EQ(slideBank.playingLoudness.size(), slides + 1);
}

TEST(CollisionAudioHitConfig, LevelPitchAndCompression) {
  CollisionAudioHitConfig r;
  struct Case {
    float impulse, velocity, volume, emit;
  } cases[] = {{100, 5, 1, 1}, {50, 2.5f, 1, 0.25f}, {1100, 5, 1, 2}, {100, 10, 0.5f, 1}, {0, 5, 1, 0}};
  // The last two arguments are the reference impulse and velocity. 50 and 2.5 give 0.5 x 0.5 =
  // 0.25; 100 and 10 at volume 0.5 give 1 x 2 x 0.5 = 1. An impulse of 1100 is 11 times the
  // reference but yields 2, so the excess over the reference is strongly damped.
  for (const Case& c : cases) EXPECT_FLOAT_EQ(r.Emit(c.impulse, c.velocity, c.volume, 100, 5), c.emit) << c.impulse;
  r.pitch0 = 0.8f;
  r.pitch1 = 1.2f;
  r.pitch0velocity = 0;
  r.pitch1velocity = 10;
  // Halfway between the velocities 0 and 10 lies the middle of 0.8 and 1.2. Velocities outside the
  // two ends keep the pitch of the nearer end.
  EXPECT_FLOAT_EQ(r.PitchAt(5), 1.0f);
  EXPECT_FLOAT_EQ(r.PitchAt(50), 1.2f);
  EXPECT_FLOAT_EQ(r.PitchAt(-1), 0.8f);
  // Threshold 0 dB (1.0) within 2 m, doubling at 4 m; ratio 4 keeps a quarter of the excess in dB.
  EXPECT_FLOAT_EQ(r.CompressorGain(0.5f, 1), 1.0f);
  // A level of 10 is 20 dB, all of it above the threshold. A quarter, 5 dB, remains, so the gain
  // itself is -15 dB.
  EXPECT_NEAR(AudioUtils::ValueToDB(r.CompressorGain(10, 1)), -15.0f, 0.01f);
  // At 4 m the threshold has doubled to 2.0, so 1.5 is below it and passes unchanged; at 1 m it
  // would have been reduced.
  EXPECT_FLOAT_EQ(r.CompressorGain(1.5f, 4), 1.0f);
}

// Adds a finished table with nothing but a Stone default, so bodies without a material sound
// against each other. The tests hand contacts straight to a sensor and read nextSoundTime: 0 means
// it has not sounded yet, a later time means it sounded and started its pause.
class SensorTest : public CollisionAudio {
 protected:
  void SetUp() override {
    CollisionAudio::SetUp();
    Config("StoneDefault", SurfaceType::Stone, SurfaceType::Stone, true);
    root->SetActive(true);
  }
  // Describes the contact as the sensor "by" sees it; for the other side of the same contact, call
  // it again with the roles swapped. Both colliders go into the contact point because their
  // materials pick the surface pair.
  engine::Contact Hit(CollisionAudioSensor& by, engine::Collider& other, float speed, float impulse) {
    engine::Contact c;
    c.collider = &other;
    c.object = &other.GetObject();
    engine::ContactPoint p;
    p.point = by.GetTransform().Position();
    p.normal = {0, 1, 0};
    p.thisCollider = by.GetObject().GetComponent<engine::Collider>();
    p.otherCollider = &other;
    c.contacts.push_back(p);
    // The velocity runs along the contact normal, so the hit has no sliding part. That matters
    // because the fixture's configuration has no bank for slides.
    c.relativeVelocity = {0, speed, 0};
    c.impulse = {0, impulse, 0};
    return c;
  }
  // Returns the sensor and hands the collider out through the pointer. The collider has no
  // material and so counts as stone.
  CollisionAudioSensor& Body(const std::string& name, engine::Collider** collider) {
    engine::Object& o = scene.CreateObject(name);
    *collider = &o.AddComponent<engine::BoxCollider>();
    return o.AddComponent<CollisionAudioSensor>();
  }
};

// When both bodies carry a sensor, both are told of the contact; the comparison of ids lets one of
// them speak, so one contact does not sound twice. Ids rise in the order of creation, as the
// assertion on a and b checks.
TEST_F(SensorTest, TheLowerIdReportsAndThenPauses) {
  engine::Collider *ca, *cb, *floor;
  CollisionAudioSensor& a = Body("A", &ca);
  CollisionAudioSensor& b = Body("B", &cb);
  floor = &scene.CreateObject("Floor").AddComponent<engine::BoxCollider>();
  ASSERT_LT(a.id, b.id);
  b.ReportCollision(Hit(b, *ca, 4, 60));
  EXPECT_EQ(b.nextSoundTime, 0) << "the higher id stays silent";
  a.ReportCollision(Hit(a, *cb, 4, 60));
  const double now = scene.Time();
  // The pause is between 0.05 and 0.15 s long, so a range is checked; 1e-6 allows for rounding.
  EXPECT_GE(a.nextSoundTime, now + 0.05 - 1e-6);
  EXPECT_LE(a.nextSoundTime, now + 0.15 + 1e-6);
  // Equal ids: neither reports.
  b.id = a.id;
  b.ReportCollision(Hit(b, *ca, 4, 60));
  EXPECT_EQ(b.nextSoundTime, 0);
  // Filters: too slow, too weak, on a client, during a replay, without points.
  struct Case {
    const char* what;
    float speed, impulse;
    bool client, replay, points;
  } cases[] = {{"slow", 0.4f, 60, false, false, true}, {"weak", 4, 4, false, false, true},
               {"client", 4, 60, true, false, true},   {"replay", 4, 60, false, true, true},
               {"no points", 4, 60, false, false, false}};
  for (const Case& c : cases) {
    engine::Collider* cc;
    // A fresh sensor per case, so its nextSoundTime starts at 0 and no earlier pause can be what
    // keeps it silent. The floor has no sensor, so ids play no part either.
    CollisionAudioSensor& s = Body(c.what, &cc);
    Multiplayer::NetGame::isClient = c.client;
    Multiplayer::NetReplaySeam::isPlaying = c.replay;
    engine::Contact contact = Hit(s, *floor, c.speed, c.impulse);
    if (!c.points) contact.contacts.clear();
    s.ReportCollision(contact);
    EXPECT_EQ(s.nextSoundTime, 0) << c.what;
    Multiplayer::NetGame::isClient = false;
    Multiplayer::NetReplaySeam::isPlaying = false;
    // The same contact on the host sounds (except the filtered ones).
    if (c.client || c.replay) {
      // Sending the identical contact again with the flags off shows that the flag was the reason
      // for the silence, not the contact.
      s.ReportCollision(contact);
      EXPECT_GT(s.nextSoundTime, 0) << c.what;
    }
  }
  // The colliders' own materials pick the pair: wood on wood has no configuration here.
  {
    engine::Collider *w1, *w2;
    // Made before WoodB, so it has the lower id and is the one that may report.
    CollisionAudioSensor& s = Body("WoodA", &w1);
    Body("WoodB", &w2);
    auto wood = Material("Wood");
    w1->SetSharedMaterial(wood);
    w2->SetSharedMaterial(wood);
    s.ReportCollision(Hit(s, *w2, 4, 60));
    // A pair without a configuration starts no pause, which is why the same sensor can be used
    // again at once for the stone case.
    EXPECT_EQ(s.nextSoundTime, 0);
    w2->SetSharedMaterial(nullptr);  // stone: the default row sounds it
    s.ReportCollision(Hit(s, *w2, 4, 60));
    EXPECT_GT(s.nextSoundTime, 0);
  }
  // A paused sensor stays silent and keeps its pause.
  const double pause = a.nextSoundTime;
  // No frame has run since the first report, so the pause is still on. The other body is the
  // floor, which has no sensor, so the equal ids set above do not matter.
  a.ReportCollision(Hit(a, *floor, 4, 60));
  EXPECT_EQ(a.nextSoundTime, pause);
}

TEST(FootCollisionAudioSensor, MapLerpsBetweenClampedEnds) {
  struct Case {
    float value, from, to, targetFrom, targetTo, expected;
  } cases[] = {
      {0, 0, 2, 0.9f, 1, 0.9f},    {1, 0, 2, 0.9f, 1, 0.95f}, {2, 0, 2, 0.9f, 1, 1},
      {5, 0, 2, 0.9f, 1, 1},       {-1, 0, 2, 0.5f, 1, 0.5f}, {0.5f, 0, 2, 0.5f, 1, 0.625f},
      {1.5f, 1, 3, 0, 10, 2.5f},   {0.5f, 1, 3, 0, 10, 0},    // below the source's start: as 0
      {-1, -1, 1, 0, 10, 0},       {-2, -1, 1, 0, 10, 5},     // as 0 even where 0 lies inside
  };
  for (const Case& c : cases)
    EXPECT_NEAR(FootCollisionAudioSensor::Map(c.value, c.from, c.to, c.targetFrom, c.targetTo), c.expected, 1e-6f)
        << c.value << " in " << c.from << ".." << c.to;
}

// The expected factors are what Map gives for a pace of 0..2: up to 1 from 0.9 on stone and wood,
// from 0.5 on gravel. A pace of 1 is halfway, hence 0.95 and 0.75, and a pace of 3 is held at 1.
TEST(FootCollisionAudioSensor, APaceRaisesTheStepsPitchAndGravelStartsLower) {
  struct Case {
    float pace;
    SurfaceType ground;
    float factor;
  } cases[] = {{0, SurfaceType::Stone, 0.9f},  {1, SurfaceType::Stone, 0.95f}, {3, SurfaceType::Wood, 1},
               {0, SurfaceType::Gravel, 0.5f}, {1, SurfaceType::Gravel, 0.75f}, {2, SurfaceType::Gravel, 1}};
  for (const Case& c : cases)
    EXPECT_NEAR(FootCollisionAudioSensor::PaceFactor(c.pace, c.ground), c.factor, 1e-6f)
        << c.pace << " on " << SurfaceTypes::Name(c.ground);
}

TEST(PhysicsMaterials, ANamedMaterialIsSharedAndNamesItsSurface) {
  auto a = engine::PhysicsMaterial::Named("GlassPanel");
  EXPECT_EQ(engine::PhysicsMaterial::Named("GlassPanel"), a);
  EXPECT_NE(engine::PhysicsMaterial::Named("Wood"), a);
  EXPECT_EQ(a->name, "GlassPanel");
  EXPECT_EQ(a->staticFriction, engine::PhysicsMaterial{}.staticFriction) << "a name alone changes no physics";
  EXPECT_EQ(SurfaceTypes::Resolve(a.get()), SurfaceType::GlassPanel);
  // This test runs without the fixture, whose TearDown would clear the cache, so it does so
  // itself.
  SurfaceTypes::ClearCache();
}

// A foot sensor needs a figure above it, and a figure's own sensors take ids that win over those
// of loose bodies. Contacts between a figure and a level body are then reported from the figure's
// side.
TEST_F(SensorTest, AFootSoundsOnlyOnAFigureAndAFiguresSensorsReportFirst) {
  engine::Collider* floor = &scene.CreateObject("Floor").AddComponent<engine::BoxCollider>();
  engine::Object& loose = scene.CreateObject("LooseFoot");
  loose.AddComponent<engine::BoxCollider>();
  auto& stray = loose.AddComponent<FootCollisionAudioSensor>();
  stray.ReportCollision(Hit(stray, *floor, 4, 60));
  EXPECT_EQ(stray.nextSoundTime, 0) << "a foot of no figure is silent";

  engine::Object& figure = scene.CreateObject("Figure");
  // The figure comes first, so that a sensor added below it can find it; the assertion further
  // down checks that the foot did.
  figure.AddComponent<Floppet>();
  engine::Object& head = scene.CreateObject("Head", &figure);
  head.AddComponent<engine::BoxCollider>();
  auto& headSensor = head.AddComponent<CollisionAudioSensor>();
  engine::Object& foot = scene.CreateObject("Foot", &figure);
  foot.AddComponent<engine::BoxCollider>();
  auto& footSensor = foot.AddComponent<FootCollisionAudioSensor>();
  ASSERT_EQ(footSensor.floppet.Get(), figure.GetComponent<Floppet>());
  EXPECT_EQ(footSensor.Pace(), 0) << "a figure at rest";
  footSensor.ReportCollision(Hit(footSensor, *floor, 4, 60));
  EXPECT_GT(footSensor.nextSoundTime, 0);

  // The figure's sensors are numbered 0, -1, ... in hierarchy order, below any level body's.
  engine::Collider* crateCollider;
  CollisionAudioSensor& crate = Body("Crate", &crateCollider);
  auto& sounds = figure.AddComponent<FloppetAudio>();
  // Head was created before Foot below the figure, so it gets 0 and the foot -1. The numbering
  // replaces the ids given at creation.
  sounds.RenumberCollisionSensors();
  EXPECT_EQ(headSensor.id, 0);
  EXPECT_EQ(footSensor.id, -1);
  crate.ReportCollision(Hit(crate, *head.GetComponent<engine::Collider>(), 4, 60));
  EXPECT_EQ(crate.nextSoundTime, 0) << "the figure's part reports a contact with a crate, not the crate";
  // The head is used because it has not sounded yet; the foot's pause is already running from its
  // contact with the floor.
  headSensor.ReportCollision(Hit(headSensor, *crateCollider, 4, 60));
  EXPECT_GT(headSensor.nextSoundTime, 0);
}

}  // namespace
