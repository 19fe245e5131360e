// The gearbox: gears across the midpoints of the gates while the handle is held, second gear only
// for a grab that began in gear, the hinge limits and spring, the steering wheel's centering
// spring, a level reset to neutral; its audio following the gearbox on the authority only, the
// engine variants per gear, and the lever's sound state on the wire.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "audio/AudioRouting.h"
#include "audio/AudioTypes.h"
#include "audio/Sound2.h"
#include "audio/SoundSourcePool.h"
#include "engine/audio/AudioSystem.h"
#include "engine/physics/Joint.h"
#include "levelkit/FigureQueries.h"
#include "levelkit/Gearbox.h"
#include "multiplayer/NetGame.h"
#include "multiplayer/NetIdentity.h"
#include "multiplayer/NetReplaySeam.h"
#include "tests/audio/AudioFixture.h"
#include "tests/levelkit/JointFixture.h"
#include "tests/levelkit/OfflineAudio.h"
#include "tests/multiplayer/ReplicationHarness.h"
#include "tests/multiplayer/StreamTestUtil.h"

using namespace FloppetAPI;
using namespace levelkit_test;
using Multiplayer::TestUtil::Bits;
using Multiplayer::TestUtil::Fresh;

namespace {

// Steps a gearbox by hand: a test turns the handle to an angle, ticks the box once and reads gear,
// hinge limits, spring target and output. Whether the handle is held comes from a replaced grab
// query that reads the fixture's flag, so no figure is needed. A grab begins at the first tick
// that sees the flag set, and the gear at that moment decides how far the lever may go. The audio
// tests build on the same fixture and add sounds that follow the box, then check how their state
// is packed for the network.
class GearboxTest : public JointFixture {
 protected:
  void SetUp() override {
    JointFixture::SetUp();
    // Answers for this fixture's handle only; a query about another object is false even while the
    // flag is set.
    FigureQueries::isGrabbedAny = [this](const engine::Object& o) { return held && &o == handle; };
    handle = &Body({0, 0, 0});
    hinge = &handle->AddComponent<engine::HingeJoint>();
    engine::JointSpring s;
    s.spring = 500;
    s.damper = 5;
    hinge->SetSpring(s);
    box = &Make<Gearbox>("gearbox");
    box->joint.Reset(hinge);
    Activate(*box);
  }
  void TearDown() override {
    // The lambda captured this fixture, so leaving it installed would let a later query read a
    // destroyed object.
    FigureQueries::isGrabbedAny = nullptr;
    JointFixture::TearDown();
  }
  /// The handle at `degrees` about the hinge axis; the gearbox measures it.
  void Handle(float degrees) {
    handle->GetTransform().SetLocalRotation(engine::Quaternion::AngleAxis(degrees, hinge->Axis()));
    box->PhysicsTick();
  }
  bool held = false;
  engine::Object* handle = nullptr;
  engine::HingeJoint* hinge = nullptr;
  Gearbox* box = nullptr;
};

TEST_F(GearboxTest, HeldGearsFollowTheMidpointsAndSecondNeedsAGrabInGear) {
  struct Case {
    float angle;
    int fromNeutral, fromFirst;  // the gear with the grab begun in neutral / in first
  };
  // Angles sit one degree either side of the midpoints: 15 between the gates at 0 and 30, 45
  // between 30 and 60, and -15 on the reverse side. At 46 the two columns part: a grab begun in
  // first reaches second, one begun in neutral stays in first.
  const Case cases[] = {{14, 0, 0}, {16, 1, 1}, {44, 1, 1}, {46, 1, 2}, {70, 1, 2}, {-14, 0, 0}, {-16, -1, -1}};
  for (const Case& c : cases) {
    for (int startGear : {0, 1}) {
      SCOPED_TRACE(testing::Message() << c.angle << " degrees, grab begun in " << startGear);
      // The released tick ends the previous case's grab. Without it the box would see one long
      // hold, and the new starting gear would not count as the gear the grab began in.
      held = false;
      box->gear = startGear;
      Handle(startGear == 1 ? 30.0f : 0.0f);
      held = true;
      Handle(c.angle);
      const int expected = startGear == 1 ? c.fromFirst : c.fromNeutral;
      EXPECT_EQ(box->gear, expected);
      EXPECT_FLOAT_EQ(hinge->Limits().min, -30);
      // The upper limit depends on the gear at the start of the grab, not the present one: begun
      // in first and moved to 14 degrees, the box is in neutral and the limit is still 60.
      EXPECT_FLOAT_EQ(hinge->Limits().max, startGear == 1 ? 60.0f : 30.0f);
      EXPECT_FLOAT_EQ(hinge->Spring().targetPosition, box->GateAngle(expected));
      EXPECT_FLOAT_EQ(hinge->Spring().spring, 500) << "strength and damper are the scene's";
      EXPECT_FLOAT_EQ(box->output.value, box->DriveValue(expected));
    }
  }
  const float values[][2] = {{-1, -0.2f}, {0, 0}, {1, 0.2f}, {2, 1}};
  for (const auto& v : values) EXPECT_FLOAT_EQ(box->DriveValue(static_cast<int>(v[0])), v[1]);
}

TEST_F(GearboxTest, LettingGoKeepsTheGearAndAResetGoesToNeutral) {
  held = true;
  Handle(0);
  Handle(20);
  ASSERT_EQ(box->gear, 1);
  held = false;
  // While held, -25 would lie past the -15 midpoint and select reverse.
  Handle(-25);  // swinging free: the gear stays, the spring pulls to first's gate
  EXPECT_EQ(box->gear, 1);
  EXPECT_FLOAT_EQ(hinge->Spring().targetPosition, 30);
  EXPECT_FLOAT_EQ(box->output.value, 0.2f);
  // The reset changes gear and spring target at once, but the output is written by the physics
  // step, hence the extra tick before it is checked.
  box->PostResetState(0);
  EXPECT_EQ(box->gear, 0);
  EXPECT_FLOAT_EQ(hinge->Spring().targetPosition, 0);
  EXPECT_FLOAT_EQ(hinge->Spring().spring, 500);
  Handle(0);
  EXPECT_EQ(box->output.value, 0) << "the next step outputs neutral";
}

TEST_F(GearboxTest, SecondGearStiffensTheSteeringWheel) {
  engine::Object& wheel = Body({3, 0, 0});
  auto& steering = wheel.AddComponent<engine::HingeJoint>();
  engine::JointSpring s;
  s.damper = 7;
  s.targetPosition = 5;
  steering.SetSpring(s);
  box->steeringWheel.Reset(&steering);
  held = true;
  box->gear = 1;
  // This first held tick starts the grab in first gear. That is what lets the 55 degrees below,
  // past the midpoint at 45, select second.
  Handle(30);
  EXPECT_FLOAT_EQ(steering.Spring().spring, 100);
  Handle(55);
  ASSERT_EQ(box->gear, 2);
  EXPECT_FLOAT_EQ(steering.Spring().spring, 300);
  EXPECT_FLOAT_EQ(steering.Spring().damper, 7) << "damper and target stay";
  EXPECT_FLOAT_EQ(steering.Spring().targetPosition, 5);
}

TEST_F(GearboxTest, WithoutAJointNothingHappens) {
  auto& loose = Make<Gearbox>("loose");
  Activate(loose);
  loose.PhysicsTick();
  EXPECT_EQ(loose.gear, 0);
  EXPECT_EQ(loose.output.value, 0);
}

// Adds real sound components fed with generated tones. The lever is the handle's body, so the
// fixture's held flag also drives the audio, and FrameTick copies gear and hold from the box into
// the sounds. The tests read a sound's startOnLoad flag as the sign that its loop should be
// running, and currentChoice as the variant picked.
class GearboxAudioTest : public GearboxTest {
 protected:
  void SetUp() override {
    GearboxTest::SetUp();
    BuildGameAudio(engine, audio);
    engineSound = &Emitter("Engine", {"A", "B", "C", "D"}, true);
    shift = &Emitter("Shift", {"shift"}, false);
    beep = &Emitter("Beep", {"beep"}, false);
    sounds = &engine.CreateObject("sounds").AddComponent<GearboxAudio>();
    sounds->gearbox.Reset(box);
    sounds->lever.Reset(handle->GetComponent<engine::RigidBody>());
    sounds->engine.Reset(engineSound);
    sounds->gearShift.Reset(shift);
    sounds->gearReverse.Reset(shift);
    sounds->reverseBeep.Reset(beep);
    engine.Frame(0.02f);
  }
  void TearDown() override {
    // A static flag that the authority test changes; left set, it would stop later tests from
    // following the gearbox.
    Multiplayer::NetGame::isClient = false;
    GearboxTest::TearDown();
  }
  Sound2& Emitter(const std::string& name, const std::vector<std::string>& ids, bool isSwitch) {
    Sound2& s = engine.CreateObject(name).AddComponent<Sound2>();
    auto sample = std::make_shared<SoundLibrary::SerializedSample>();
    sample->name = name;
    sample->isSwitch = isSwitch;
    // The id doubles as the switch choice: the engine's clips A to D are what currentChoice is
    // compared with. The tones are made in memory, so the sample is marked loaded by hand.
    for (const auto& id : ids) sample->AddClip("Test/" + name + id + ".wav", id, nullptr, audiotest::Tone(name + id, 300, 2.0f));
    sample->loaded = true;
    s.SetSample(sample);
    return s;
  }
  std::string EngineClip() const { return engineSound->activeClip ? engineSound->activeClip->id() : std::string(); }
  // Takes the address of the engine in the base fixture, which is constructed before this member
  // and destroyed after it.
  engine::AudioSystem audio{OfflineAudioOptions(), &engine};
  Sound2* engineSound = nullptr;
  Sound2* shift = nullptr;
  Sound2* beep = nullptr;
  GearboxAudio* sounds = nullptr;
};

TEST_F(GearboxAudioTest, TheEngineIdlesWhileHeldInNeutralAndTakesEachGearsVariant) {
  held = true;
  sounds->FrameTick();
  EXPECT_TRUE(sounds->LeverGrabbed());
  EXPECT_TRUE(engineSound->startOnLoad) << "idles while the lever is held in neutral";
  EXPECT_EQ(engineSound->currentChoice, u'B');
  struct Case {
    int gear;
    char16_t variant;
    bool beeping;
  };
  // The variant is the letter at gear + 1: reverse gives A, neutral B, first C, second D. Neutral
  // comes last with the lever still held, so the release below is the only thing that can stop the
  // engine.
  const Case cases[] = {{-1, u'A', true}, {1, u'C', false}, {2, u'D', false}, {0, u'B', false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gear);
    box->gear = c.gear;
    sounds->FrameTick();
    EXPECT_EQ(sounds->CurrentGear(), c.gear);
    EXPECT_EQ(engineSound->currentChoice, c.variant);
    EXPECT_EQ(beep->startOnLoad, c.beeping) << "the beep loops in reverse only";
    engine.Frame(0.02f);
  }
  held = false;
  sounds->FrameTick();
  EXPECT_FALSE(sounds->LeverGrabbed());
  EXPECT_FALSE(engineSound->startOnLoad) << "let go in neutral: the engine stops";
}

TEST_F(GearboxAudioTest, TwoSpeedEnginesRunInAnyGearButNeutral) {
  sounds->sampleType = GearboxSampleType::FirstSecond;
  // With two variants, second gear alone takes B; reverse shares A with first. Neutral selects A
  // as well but does not run, so the variant alone does not tell whether the engine is on.
  const struct {
    int gear;
    char16_t variant;
    bool running;
  } cases[] = {{1, u'A', true}, {2, u'B', true}, {0, u'A', false}, {-1, u'A', true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.gear);
    sounds->SetGet(c.gear);
    EXPECT_EQ(engineSound->currentChoice, c.variant);
    EXPECT_EQ(engineSound->startOnLoad, c.running);
  }
  held = true;
  sounds->SetGet(0);
  sounds->GrabLever();
  EXPECT_FALSE(engineSound->startOnLoad) << "no idling with this sample type";
}

TEST_F(GearboxAudioTest, OnlyTheAuthorityFollowsTheGearbox) {
  struct Case {
    bool client, replay;
    bool follows;
  };
  const Case cases[] = {{false, false, true}, {true, false, false}, {false, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "client " << c.client << " replay " << c.replay);
    Multiplayer::NetGame::isClient = c.client;
    Multiplayer::NetReplaySeam::isPlaying = c.replay;
    // Puts the sounds back to neutral and released by direct calls, which work in any role.
    // Otherwise the gear 2 copied in the first case would still be there when the client case
    // expects 0.
    sounds->SetGet(0);
    sounds->ReleaseLever();
    box->gear = 2;
    held = true;
    sounds->FrameTick();
    EXPECT_EQ(sounds->CurrentGear(), c.follows ? 2 : 0);
    EXPECT_EQ(sounds->LeverGrabbed(), c.follows);
    held = false;
  }
  Multiplayer::NetReplaySeam::isPlaying = false;
}

TEST_F(GearboxAudioTest, TheLeverStateTravelsInThreeBitsAndDeltasOfAtMostFour) {
  sounds->GrabLever();
  sounds->SetGet(2);
  auto state = Fresh();
  sounds->CollectState(*state);
  // One bit for the hold, then gear + 1 in two bits: second gear is 3, binary 11. Two bits hold
  // exactly the range from -1 to 2.
  EXPECT_EQ(Bits(*state), "111") << "held, second gear";
  EXPECT_EQ(sounds->CalculateMaxDeltaSizeInBits(), 4);

  struct Case {
    bool held0;
    int gear0;
    bool held1;
    int gear1;
    bool withBase;
    std::string delta;
  };
  // A delta is a single 0 when nothing changed, otherwise a 1 followed by the full three bits,
  // hence at most four. In the last case first gear is 1 + 1 = 2, binary 10, and released is 0,
  // giving 1 0 10. Without a base the comparison is with released and neutral.
  const Case cases[] = {
      {false, 0, false, 0, false, "0"},      // the default: not held, neutral
      {false, 0, true, 2, false, "1111"},
      {true, -1, true, -1, true, "0"},
      {true, -1, false, 1, true, "1010"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.delta);
    auto s0 = Fresh(), s1 = Fresh(), delta = Fresh(), result = Fresh();
    GearboxAudio& a = engine.CreateObject("a").AddComponent<GearboxAudio>();
    if (c.held0) a.GrabLever();
    a.SetGet(c.gear0);
    a.CollectState(*s0);
    GearboxAudio& b = engine.CreateObject("b").AddComponent<GearboxAudio>();
    if (c.held1) b.GrabLever();
    b.SetGet(c.gear1);
    b.CollectState(*s1);
    const std::string full = Bits(*s1);
    s0->Seek(0);
    s1->Seek(0);
    b.CalculateDelta(c.withBase ? s0.get() : nullptr, *s1, *delta);
    EXPECT_EQ(Bits(*delta), c.delta);
    // Reading moves a stream's position, so the base that CalculateDelta has just consumed is
    // rewound along with the new delta before AddDelta reads them both.
    delta->Seek(0);
    s0->Seek(0);
    b.AddDelta(c.withBase ? s0.get() : nullptr, *delta, *result);
    EXPECT_EQ(Bits(*result), full) << "the delta rebuilds the state";
    result->Seek(0);
    // Starts from a fresh component with no sounds attached, so gear and hold can only have come
    // from the applied state.
    GearboxAudio& client = engine.CreateObject("client").AddComponent<GearboxAudio>();
    client.ApplyState(*result);
    EXPECT_EQ(client.CurrentGear(), c.gear1);
    EXPECT_EQ(client.LeverGrabbed(), c.held1);
  }
}

void BuildAudio(engine::Object& o) {
  RegisterLevelKitTypes();
  o.AddComponent<Multiplayer::NetIdentity>().sceneId = 11;
  o.AddComponent<GearboxAudio>();
}

// The two draws are independent, so a round may touch the gear, the hold, both or neither. The
// hold is flipped rather than set, so touching it is a real change.
void RandomiseAudio(engine::Object& o, engine::Random& rng) {
  auto* a = o.GetComponent<GearboxAudio>();
  if (rng.Value() < 0.5f) a->SetGet(rng.Range(-1, 3));
  if (rng.Value() < 0.5f) {
    if (a->LeverGrabbed()) a->ReleaseLever();
    else a->GrabLever();
  }
}

// Gear and hold are the whole of the replicated state; the sounds themselves are not compared.
bool SameAudio(engine::Object& a, engine::Object& b) {
  auto* x = a.GetComponent<GearboxAudio>();
  auto* y = b.GetComponent<GearboxAudio>();
  return x->CurrentGear() == y->CurrentGear() && x->LeverGrabbed() == y->LeverGrabbed();
}

// Initialising this constant runs the registration at program start, before the tests run; nothing
// here reads the value.
const bool registeredAudio =
    Multiplayer::TestUtil::ReplicationHarness::Register({"GearboxAudio", BuildAudio, RandomiseAudio, SameAudio, 60});

}  // namespace
