// The joint-kit catapult: its throw profile, when a pull fires, the throw unwinding the ratchet
// and ending exactly at the arm's top, the mass factors, and the replicated phase and flag.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "levelkit/FigureQueries.h"
#include "levelkit/NetSignal.h"
#include "levelkit/RatchetJoint.h"
#include "mechanisms/CatapultNew.h"
#include "mechanisms/MechScriptCatapult1.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "levelkit/JointScriptRatchet1.h"
#include "levelkit/ScriptNodes.h"
#include "multiplayer/NetGame.h"
#include "multiplayer/NetStream.h"
#include "tests/mechanisms/MechanismsFixture.h"

namespace mechanisms_test {
namespace {

using FloppetAPI::AngularJoint;
using FloppetAPI::FigureQueries;
using FloppetAPI::RatchetJoint;

class CatapultNewTest : public MechanismsFixture {
 protected:
  void SetUp() override {
    MechanismsFixture::SetUp();
    Multiplayer::NetGame::ResetStatics();
    saved_ = FigureQueries::isGrabbedAny;
    FigureQueries::isGrabbedAny = [this](const engine::Object& o) { return held.count(&o) > 0; };
    engine::Object& frame = Point({0, 0, 0}, "catapult");
    frame.AddComponent<engine::RigidBody>().SetMass(100);
    frame.GetComponent<engine::RigidBody>()->SetIsKinematic(true);
    ratchet = &MakeRatchet();
    arm = &MakeJoint<AngularJoint>("arm", -10, 90);
    arm->body.Get()->GetComponent<engine::RigidBody>()->SetMass(20);
    release = &MakeJoint<AngularJoint>("release", -30, 30);
    frame.SetActive(false);
    cat = &AddCatapult(frame);
    cat->ratchet.Reset(ratchet);
    cat->arm.Reset(arm);
    cat->release.Reset(release);
    frame.SetActive(true);
    engine.Frame();
  }
  void TearDown() override {
    FigureQueries::isGrabbedAny = saved_;
    Multiplayer::NetGame::ResetStatics();
    MechanismsFixture::TearDown();
  }
  virtual RatchetJoint& MakeRatchet() { return MakeJoint<RatchetJoint>("windlass", 0, 720); }
  virtual CatapultNew& AddCatapult(engine::Object& frame) { return frame.AddComponent<CatapultNew>(); }
  /// A joint of a kinematic body (turned directly by SetValue).
  template <typename T>
  T& MakeJoint(const char* name, float min, float max) {
    engine::Object& b = Point({0, 0, 0}, name);
    b.AddComponent<engine::BoxCollider>();
    b.AddComponent<engine::RigidBody>().SetIsKinematic(true);
    engine::Object& o = engine.CreateObject("joint");
    o.SetActive(false);
    T& j = o.AddComponent<T>();
    j.body.Reset(&b);
    j.minValue = min;
    j.maxValue = max;
    o.SetActive(true);
    return j;
  }
  void Pull() {
    release->SetValue(10);  // past its centre
    held.insert(release->body.Get());
  }

  std::set<const engine::Object*> held;
  RatchetJoint* ratchet = nullptr;
  AngularJoint* arm = nullptr;
  AngularJoint* release = nullptr;
  CatapultNew* cat = nullptr;

 private:
  std::function<bool(const engine::Object&)> saved_;
};

TEST(CatapultNewProfile, ReachesSixtyAfterAboutThreeQuartersOfASecond) {
  CatapultNew c;
  EXPECT_FLOAT_EQ(c.Profile(0, 0), 0);
  EXPECT_NEAR(c.Profile(0, 0.7347f), 60, 0.05f);
  EXPECT_LT(c.Profile(0, 0.72f), 60);
  EXPECT_GT(c.Profile(0, 0.74f), 60);
  EXPECT_FLOAT_EQ(c.Profile(-10, 1), -10 + 45 + 90);
}

TEST(CatapultNewProfile, MassFactors) {
  struct Case {
    bool firing, rider, held, atControls;
    float k;
  };
  const Case cases[] = {{true, true, false, false, 2},   {true, false, true, false, 1.5f},
                        {false, false, true, false, 0.2f}, {false, false, true, true, 1},
                        {false, false, false, false, 1}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(CatapultNew::MassFactor(c.firing, c.rider, c.held, c.atControls), c.k);
}

TEST_F(CatapultNewTest, WindingLowersTheArmAndAPullThrowsItToExactlyItsTop) {
  ratchet->SetValue(720);  // fully wound
  engine.Step();
  EXPECT_FLOAT_EQ(cat->catapultAngle, -10);
  EXPECT_FALSE(cat->firing);
  Pull();
  engine.Step();  // the kinematic lever reaches its new angle in this step
  EXPECT_FALSE(cat->firing);
  engine.Step();
  ASSERT_TRUE(cat->firing);
  EXPECT_TRUE(ratchet->release);
  EXPECT_FLOAT_EQ(release->target, 30);
  EXPECT_EQ(cat->releasesPlayed, 1);
  EXPECT_FLOAT_EQ(cat->GetObject().GetComponent<engine::RigidBody>()->Mass(), 150);  // 1.5 x
  EXPECT_FLOAT_EQ(arm->body.Get()->GetComponent<engine::RigidBody>()->Mass(), 30);
  held.clear();
  int steps = 1;
  while (cat->firing && steps < 200) {
    // The ratchet unwinds in step with the arm.
    const float q = (90 - cat->catapultAngle) / 100;
    EXPECT_NEAR(ratchet->GetValue(), q * 720, 0.5f);
    engine.Step();
    ++steps;
  }
  EXPECT_FALSE(cat->firing);
  EXPECT_FLOAT_EQ(cat->catapultAngle, 90);
  EXPECT_FLOAT_EQ(arm->target, 90);
  EXPECT_FALSE(ratchet->release);
  EXPECT_FLOAT_EQ(release->target, -30);
  EXPECT_NEAR(cat->releaseArmIn, 0.12f - 0.02f, 1e-5f);  // counting down from this step
  // 100 degrees take about 0.93 s of 0.02 s steps.
  EXPECT_NEAR(steps * 0.02f, 0.95f, 0.05f);
  EXPECT_EQ(cat->releasesPlayed, 1);
}

TEST_F(CatapultNewTest, APullDoesNotFireWhileTheRatchetIsHeldOrTheArmIsNearItsTop) {
  ratchet->SetValue(720);
  engine.Step();
  Pull();
  held.insert(ratchet->body.Get());
  engine.Step();
  EXPECT_FALSE(cat->firing);
  EXPECT_FLOAT_EQ(cat->GetObject().GetComponent<engine::RigidBody>()->Mass(), 100);  // at the controls
  held.clear();
  ratchet->SetValue(60);  // arm at 90 - 60/720 x 100 = 81.7: within 10 of its top
  Steps(2);               // the kinematic drum turns in the first
  EXPECT_NEAR(cat->catapultAngle, 90 - 60.0f / 720 * 100, 0.01f);
  held.insert(release->body.Get());
  engine.Step();
  EXPECT_FALSE(cat->firing);
  // Held on its frame only: a fifth of the mass, the arm likewise.
  held.clear();
  held.insert(&cat->GetObject());
  engine.Step();
  EXPECT_FLOAT_EQ(cat->GetObject().GetComponent<engine::RigidBody>()->Mass(), 20);
  EXPECT_FLOAT_EQ(arm->body.Get()->GetComponent<engine::RigidBody>()->Mass(), 4);
}

TEST_F(CatapultNewTest, StateTravelsAsPhaseAndFlagAndAClientPlaysOnTheRisingFlag) {
  ratchet->SetValue(360);
  cat->firing = true;
  Multiplayer::NetStream* s = Multiplayer::NetStream::AllocStream(16);
  cat->CollectState(*s);
  EXPECT_EQ(s->Position(), 9 + 1);
  EXPECT_EQ(cat->CalculateMaxDeltaSizeInBits(), FloppetAPI::NetSignal::encoder.CalculateMaxDeltaSizeInBits() + 1);
  s->Seek(0);
  cat->firing = false;
  Multiplayer::NetGame::isClient = true;
  cat->ApplyState(*s);
  s->Release();
  EXPECT_TRUE(cat->firing);
  EXPECT_NEAR(cat->catapultAngle, 40, 0.5f);  // phase 0.5
  EXPECT_EQ(cat->releasesPlayed, 1);
  EXPECT_FLOAT_EQ(release->target, 30);
  EXPECT_TRUE(ratchet->release);
  cat->Apply(0.5f, true);  // the same flag again: no second sound
  EXPECT_EQ(cat->releasesPlayed, 1);
  cat->fireTime = 0.5f;
  cat->Apply(0.5f, false);
  EXPECT_FALSE(cat->firing);
  EXPECT_FLOAT_EQ(cat->fireTime, 0);  // a throw seen by a client starts from the applied angle
  EXPECT_FLOAT_EQ(cat->fireStart, cat->catapultAngle);
  EXPECT_FLOAT_EQ(release->target, -30);
  // Near the top the rising flag is silent.
  cat->Apply(0.05f, true);
  EXPECT_EQ(cat->releasesPlayed, 1);
  // The client never simulates.
  cat->firing = false;
  Pull();
  engine.Step();
  EXPECT_FALSE(cat->firing);
}

// The level-script twin: the same throw on the level-script ratchet, its release on a plain
// source, and the dust signal half a second before the release clip ends.
class MechScriptCatapult1Test : public CatapultNewTest {
 protected:
  RatchetJoint& MakeRatchet() override { return MakeJoint<FloppetAPI::JointScriptRatchet1>("windlass", 0, 720); }
  CatapultNew& AddCatapult(engine::Object& frame) override {
    dust = &frame.AddComponent<FloppetAPI::SignalScriptNode1>();
    dust->useDelayTime = false;
    source = &engine.CreateObject("release sound").AddComponent<engine::AudioSource>();
    source->SetClip(engine::AudioClip::Create("release", 1, 1000, std::vector<float>(1000, 0.0f)));  // 1 s
    twin = &frame.AddComponent<MechScriptCatapult1>();
    twin->releaseSource.Reset(source);
    return *twin;
  }
  /// Mixed offline, so that the release's source keeps its place in the clip.
  engine::AudioSystem audio{[] {
    engine::AudioEngineOptions o;
    o.offline = true;
    return o;
  }(), &engine};
  MechScriptCatapult1* twin = nullptr;
  FloppetAPI::SignalScriptNode1* dust = nullptr;
  engine::AudioSource* source = nullptr;
};

TEST_F(MechScriptCatapult1Test, ThrowsAndSendsTheDustHalfASecondBeforeTheClipEnds) {
  ASSERT_NE(twin->ScriptRatchet().Get(), nullptr) << "the ratchet field takes the level-script ratchet";
  ratchet->SetValue(720);
  engine.Step();
  source->Play();
  source->SetTime(0.6f);
  ASSERT_NEAR(source->Time(), 0.6f, 1e-3f);
  Pull();
  engine.Step();
  engine.Step();
  ASSERT_TRUE(twin->firing);
  EXPECT_EQ(twin->releasesPlayed, 1);
  EXPECT_LT(source->Time(), 0.1f) << "the release plays from the start";
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_FLOAT_EQ(twin->currentAudioClipDuration, 0.5f);
  EXPECT_EQ(dust->sendSignal.value, 0);
  for (int i = 0; i < 20; ++i) engine.Frame();  // 0.4 s
  EXPECT_EQ(dust->sendSignal.value, 0);
  for (int i = 0; i < 10; ++i) engine.Frame();
  EXPECT_EQ(dust->sendSignal.value, 1);
}

TEST_F(MechScriptCatapult1Test, AClientsFallingFlagRunsTheResetAndLogsWithShowDebug) {
  std::vector<std::string> logs;
  const auto token = engine::Log::Subscribe([&](const engine::LogEntry& e) { logs.push_back(e.text); });
  twin->showDebug = true;
  twin->GetObject().SetName("siege");
  Multiplayer::NetGame::isClient = true;
  twin->Apply(0.5f, true);
  EXPECT_TRUE(twin->firing);
  twin->Apply(0.5f, false);
  EXPECT_FALSE(twin->firing);
  EXPECT_FLOAT_EQ(release->target, -30);
  engine::Log::Unsubscribe(token);
  const std::vector<std::string> expected = {"siege Apply Ratchet Phase", "siege Apply Ratchet Phase", "siege Reset State "};
  EXPECT_EQ(logs, expected);
}

}  // namespace
}  // namespace mechanisms_test
