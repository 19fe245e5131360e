// The level ambience: which zone the listener is in, the beds' square-root fades to that zone's
// volumes and the mixer offsets it asks for, the stored zone settings, and what a listener
// walking through two zones hears.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "audio/Ambience.h"
#include "audio/AmbienceSource.h"
#include "audio/AmbienceZone.h"
#include "audio/GameAudio.h"
#include "audio/Listener.h"
#include "audio/Reverb.h"
#include "audio/ReverbZone.h"
#include "audio/SoundManager.h"
#include "audio/SoundManagerTemplate.h"
#include "engine/physics/Collider.h"
#include "tests/audio/AudioFixture.h"

namespace {

using audiotest::AudioScene;
using FloppetAPI::AmbienceSource;

// Each test builds its scene below one root object that carries the Ambience controller, so beds
// and zones become its children in the order the test makes them. Ties between zones depend on
// that order, and some tests look a zone up by its child index, so an added bed or zone shifts
// those. There is no listener until AddListener runs. Tests without one drive the controller
// directly through TransitionToZone or EnterZone.
class AmbienceTest : public AudioScene {
 protected:
  engine::Object* root = nullptr;
  Ambience* ambience = nullptr;
  GameAudio* mix = nullptr;
  engine::Object* ear = nullptr;

  void SetUp() override {
    // The base set-up comes first, since it builds the mixer layout, the routing and the source
    // pool that the components made below rely on.
    AudioScene::SetUp();
    mix = &scene.CreateObject("GameAudio").AddComponent<GameAudio>();
    root = &scene.CreateObject("Ambience");
    ambience = &root->AddComponent<Ambience>();
  }
  void AddListener(const engine::Vector3& at) {
    ear = &scene.CreateObject("Listener");
    ear->GetTransform().SetPosition(at);
    ear->AddComponent<Listener>();
  }
  /// A bed below the controller playing one tone of `hz`.
  AmbienceSource& Bed(const std::string& name, float hz) {
    // The bed is made after the controller was activated, so tests that fade beds call OnActivated
    // again to have it collected.
    engine::Object& o = scene.CreateObject(name, root);
    auto& bed = o.AddComponent<AmbienceSource>();
    auto s = std::make_shared<SoundLibrary::SerializedSample>();
    s->name = name;
    s->category = "Test";
    s->AddClip("Test/" + name + ".wav", name, nullptr, audiotest::Tone(name, hz, 3.0f));
    // The clip is a synthesised tone already in memory, so the sample is marked loaded by hand and
    // no file is read.
    s->loaded = true;
    bed.SetSample(s);
    bed.spatialNear = 0;  // heard the same wherever the listener stands
    return bed;
  }
  // Makes a cube of the given side centred on `at`, so side 4 reaches 2 units each way. The box is
  // a trigger and the priority defaults to 0.
  AmbienceZone& Zone(const std::string& name, const engine::Vector3& at, float side, int priority = 0) {
    engine::Object& o = scene.CreateObject(name, root);
    o.GetTransform().SetPosition(at);
    auto& box = o.AddComponent<engine::BoxCollider>();
    box.SetSize({side, side, side});
    box.SetIsTrigger(true);
    auto& z = o.AddComponent<AmbienceZone>();
    z.priority = priority;
    return z;
  }
  // Sources and volumes are parallel lists matched by index, so both must grow together.
  static void Name(AmbienceZone& z, AmbienceSource& bed, float volume) {
    z.sources.emplace_back(&bed);
    z.volumes.push_back(volume);
  }
  // Needs AddListener first, because `ear` is null until then. The frame after the move is what
  // lets the controller choose again.
  void Walk(const engine::Vector3& to) {
    ear->GetTransform().SetPosition(to);
    Frame();
  }
  std::string Active() const { return ambience->activeZone ? ambience->activeZone->GetObject().Name() : "none"; }
};

TEST_F(AmbienceTest, TheListenersZoneIsChosenByBoxPriorityAndChildOrderAndForcing) {
  AddListener({100, 0, 0});
  Zone("Wide", {0, 0, 0}, 20, 0);
  Zone("WideTwin", {0, 0, 0}, 20, 0);  // equal rank, later: never replaces Wide
  AmbienceZone& cave = Zone("Cave", {5, 0, 0}, 4, 3);
  // Its box counts though its collider is switched off (kept out of the physics).
  cave.ZoneCollider()->SetEnabled(false);
  // Halving the height brings the top of Cave's box from 2 down to 1. The step at y 1.5 would
  // still land in Cave if the scale were ignored.
  cave.GetTransform().SetLocalScale({1, 0.5f, 1});
  Zone("Low", {-5, 0, 0}, 4, -2);  // lower rank inside Wide: Wide keeps it
  // The listener stands at x 100 while Wide reaches only to 10, so this frame finds no zone and
  // there is no earlier one to keep.
  Frame();
  EXPECT_EQ(Active(), "none") << "outside every zone at the start nothing is chosen";
  struct Step {
    engine::Vector3 at;
    const char* want;
  } steps[] = {
      {{0, 0, 0}, "Wide"}, {{5, 0, 0}, "Cave"}, {{-5, 0, 0}, "Wide"},
      {{50, 0, 0}, "Wide"},  // in no zone: the last zone stays
      {{5.5f, 0.5f, 0}, "Cave"},
      {{5, 1.5f, 0}, "Wide"},  // above the scaled box's top at 1
      {{6.9f, -0.9f, 1.9f}, "Cave"},
  };
  // The steps run in order and each depends on the last: x 50 gives Wide only because the step
  // before it ended there.
  for (const Step& s : steps) {
    Walk(s.at);
    EXPECT_EQ(Active(), s.want) << "at x " << s.at.x;
  }
  // Children are indexed in creation order: Wide 0, WideTwin 1, Cave 2, Low 3.
  AmbienceZone& low = *root->Children()[3]->GetComponent<AmbienceZone>();
  // Forcing takes effect at once, without a frame, though the listener is not inside Low.
  ambience->ForceZone(&low);
  EXPECT_EQ(Active(), "Low");
  Walk({5, 0, 0});
  EXPECT_EQ(Active(), "Low") << "a forced zone holds whatever the position";
  // The listener still stands at x 5, inside both Wide and Cave, so once released the next frame
  // picks Cave by priority 3 over 0.
  ambience->ForceZone(nullptr);
  Frame();
  EXPECT_EQ(Active(), "Cave");
}

TEST_F(AmbienceTest, TriggerEntriesRankTheSameWayAsThePerFrameChoice) {
  // The entries and exits are called by hand, so this test needs neither a listener nor a frame,
  // and the choice must be up to date when each call returns.
  ambience->useTriggers = true;
  AmbienceZone& a = Zone("A", {0, 0, 0}, 4, 1);
  AmbienceZone& b = Zone("B", {0, 0, 0}, 4, 5);
  AmbienceZone& c = Zone("C", {0, 0, 0}, 4, 5);
  ambience->EnterZone(a);
  EXPECT_EQ(Active(), "A");
  ambience->EnterZone(b);
  ambience->EnterZone(c);
  ambience->EnterZone(b);  // listed once
  EXPECT_EQ(Active(), "B") << "highest priority; among equals the one entered first";
  EXPECT_EQ(ambience->activeZones.size(), 3u);
  // C, with priority 5, takes over from B ahead of A with 1, although A was entered earlier.
  ambience->LeaveZone(b);
  EXPECT_EQ(Active(), "C");
  ambience->LeaveZone(c);
  ambience->LeaveZone(a);
  EXPECT_TRUE(ambience->activeZones.empty());
  EXPECT_EQ(Active(), "A") << "leaving them all keeps the last one";
}

TEST_F(AmbienceTest, ATransitionFadesEveryBedWithASquareRootAndCrossfadesTheMixer) {
  AmbienceSource& wind = Bed("Wind", 300);
  AmbienceSource& water = Bed("Water", 500);
  ambience->OnActivated();  // collect the beds made after the controller
  AmbienceZone& a = Zone("A", {0, 0, 0}, 4);
  a.SetTransitionDuration(1);
  a.musicLevel = -6;
  a.mainVerbLevel = 3;
  Name(a, wind, 0.2f);
  Name(a, wind, 0.8f);  // named twice: the fade takes the last entry, GetLevel the first
  AmbienceZone& b = Zone("B", {10, 0, 0}, 4);
  b.SetTransitionDuration(2);
  Name(b, water, 0.5f);
  // With no listener this frame chooses no zone, so the beds stay at 0 and the fades below start
  // from a known volume.
  Frame();
  EXPECT_FLOAT_EQ(wind.rtVolume, 0) << "beds start silent";
  EXPECT_FLOAT_EQ(a.GetLevel(wind), 0.2f);
  EXPECT_FLOAT_EQ(a.GetLevel(water), 0);

  ambience->TransitionToZone(a, a.TransitionDuration());
  // The mixer targets are checked before any frame runs: the transition hands A's offsets over in
  // the call itself.
  EXPECT_EQ(mix->to.musicLevel, -6);
  EXPECT_EQ(mix->to.mainVerbLevel, 3);
  EXPECT_FLOAT_EQ(mix->transitionSpeed, 1.0f);
  for (int i = 0; i < 5; ++i) Frame(0.05f);  // a quarter of the fade
  // Five frames of 0.05 s are 0.25 of A's one second, and the square root of 0.25 is 0.5, so wind
  // stands at 0.8 x 0.5 = 0.4. Had the fade taken the first entry, 0.2, it would stand at 0.1.
  EXPECT_NEAR(wind.rtVolume, 0.8f * 0.5f, 1e-3f);
  ambience->TransitionToZone(b, b.TransitionDuration());
  // B's fade interrupts A's. After 0.5 s of 2 s the factor is again 0.5, so wind falls from 0.4 to
  // 0.2 while water rises from 0 to 0.25.
  Frame(0.5f);  // a quarter of B's fade, from the 0.4 reached
  EXPECT_NEAR(wind.rtVolume, 0.4f - 0.4f * 0.5f, 1e-3f) << "an unnamed bed fades to 0 from where it stood";
  EXPECT_NEAR(water.rtVolume, 0.5f * 0.5f, 1e-3f);
  // B sets no music level, so A's -6 is replaced by B's default of 0 and does not linger.
  EXPECT_FLOAT_EQ(mix->to.musicLevel, 0);
  // Two more seconds bring the total to 2.5 s, past B's two, so both beds must rest exactly on
  // their targets without overshooting.
  for (int i = 0; i < 10; ++i) Frame(0.2f);
  EXPECT_FLOAT_EQ(wind.rtVolume, 0);
  EXPECT_FLOAT_EQ(water.rtVolume, 0.5f);
  EXPECT_TRUE(water.isPlaying()) << "beds loop for the whole level";
}

TEST_F(AmbienceTest, AZeroTransitionTimeBecomesOneFrameAndStillSwitches) {
  AmbienceSource& wind = Bed("Wind", 300);
  ambience->OnActivated();
  for (float bad : {0.0f, -1.0f}) {
    AmbienceZone& z = Zone("Z", {0, 0, 0}, 4);
    z.SetTransitionDuration(bad);
    EXPECT_FLOAT_EQ(z.TransitionDuration(), AmbienceZone::kMinTransition);
  }
  // Child 0 is the Wind bed and child 1 the first of the two zones named Z, the one given a
  // duration of 0.
  AmbienceZone& z = *root->Children()[1]->GetComponent<AmbienceZone>();
  Name(z, wind, 0.7f);
  Frame();
  ambience->TransitionToZone(z, 0);  // a caller's own zero lands at once too
  Frame();
  EXPECT_FLOAT_EQ(wind.rtVolume, 0.7f);
  EXPECT_EQ(Active(), "Z");
}

TEST_F(AmbienceTest, StoredZoneSettingsRoundTripThroughTheirJson) {
  AmbienceSource& wind = Bed("Wind", 300);
  AmbienceSource& water = Bed("Water", 500);
  AmbienceZone& a = Zone("A", {0, 0, 0}, 4);
  AmbienceZone& b = Zone("B", {0, 0, 0}, 4);
  a.effectsLevel = -3.5f;
  a.ambienceFxLevel = 2;
  Name(a, water, 0.25f);
  Name(a, wind, 1);
  b.characterLevel = 4;
  // No frame runs in this test and OnActivated is not called again after the beds are made, so
  // capturing and loading must work without either.
  const AmbienceState saved = ambience->Capture();
  const std::string text = saved.ToJson();
  EXPECT_NE(text.find("\n    "), std::string::npos) << "indented";
  // Everything captured as non-default is wiped first, so the comparison after loading can only
  // succeed through the text.
  a.sources.clear();
  a.volumes.clear();
  a.effectsLevel = 0;
  b.characterLevel = 0;
  ASSERT_TRUE(ambience->LoadJson(text));
  EXPECT_EQ(ambience->Capture(), saved);
  ASSERT_EQ(a.sources.size(), 2u);
  // The order of the records is kept as well: water was named first and wind second, each with its
  // own volume.
  EXPECT_EQ(a.sources[0].Get(), &water);
  EXPECT_FLOAT_EQ(a.volumes[1], 1);

  // A record of an unknown bed is dropped; a zone without a record keeps its settings.
  ASSERT_TRUE(ambience->LoadJson(R"({"zones":[{"name":"A","sources":[{"source":"Gone","volume":1},
      {"source":"Wind","volume":0.3}],"musicLevel":-2}]})"));
  // Dropping the record for Gone must drop its volume too. Wind moves to index 0 and keeps 0.3
  // instead of taking over Gone's 1.
  ASSERT_EQ(a.sources.size(), 1u);
  EXPECT_EQ(a.sources[0].Get(), &wind);
  EXPECT_FLOAT_EQ(a.volumes[0], 0.3f);
  EXPECT_FLOAT_EQ(a.musicLevel, -2);
  EXPECT_FLOAT_EQ(a.effectsLevel, 0) << "an absent level reads as 0";
  EXPECT_FLOAT_EQ(b.characterLevel, 4);
  // Well-formed JSON is not enough: the last text parses, but has no "zones" key and is refused
  // too.
  for (const char* bad : {"", "{", "[]", R"({"zone":[]})"}) EXPECT_FALSE(ambience->LoadJson(std::string(bad))) << bad;
  EXPECT_FLOAT_EQ(a.volumes[0], 0.3f) << "bad text changes nothing";
}

// In play the zones take their settings from the stored state of the sound manager above them,
// not from the scene's fields or the developer files.
TEST_F(AmbienceTest, TheManagersStoredRecordsSetTheZonesAtTheFirstFrame) {
  AmbienceSource& wind = Bed("Wind", 300);
  AmbienceSource& water = Bed("Water", 500);
  AmbienceZone& a = Zone("A", {0, 0, 0}, 4);
  // The scene names wind at volume 1 here. The stored record names water at 0.4 and must replace
  // this entry, not add to it.
  Name(a, wind, 1);
  AmbienceZone& b = Zone("B", {9, 0, 0}, 4);
  b.musicLevel = 5;
  engine::Object& rooms = scene.CreateObject("Rooms", root);
  engine::Object& hall = scene.CreateObject("Hall", &rooms);
  hall.AddComponent<engine::BoxCollider>().SetSize({10, 10, 10});
  ReverbZone& room = hall.AddComponent<ReverbZone>();
  auto& reverb = rooms.AddComponent<Reverb>();
  ambience->OnActivated();

  engine::Object& kept = scene.CreateObject("StoredSounds", root);
  // The object holding the stored records is switched off before the component is added, so it
  // serves purely as data.
  kept.SetActive(false);
  auto& stored = kept.AddComponent<SoundManagerTemplate>();
  stored.ambience = R"({"zones":[{"name":"A","sources":[{"source":"Water","volume":0.4}],"ambienceLevel":-6}]})";
  stored.reverb = R"({"zones":[{"id":"Hall","level":-9,"delay":1.2,"diffusion":0.2,"lowPass":9000,"highPass":50}]})";
  // The manager sits on the root, above both the ambience zones and the reverb rooms, and gets its
  // stored state before the first frame, which is when the records are read.
  root->AddComponent<SoundManager>().storedState.Reset(&stored);
  Frame();

  ASSERT_EQ(a.sources.size(), 1u);
  EXPECT_EQ(a.sources[0].Get(), &water);
  EXPECT_FLOAT_EQ(a.volumes[0], 0.4f);
  EXPECT_FLOAT_EQ(a.ambienceLevel, -6);
  EXPECT_FLOAT_EQ(b.musicLevel, 5) << "a zone without a record keeps the scene's settings";
  EXPECT_EQ(reverb.zones.size(), 1u);
  // The record's id "Hall" is matched with the name of the object that carries the reverb zone.
  EXPECT_FLOAT_EQ(room.level, -9);
  EXPECT_FLOAT_EQ(room.delay, 1.2f);
  EXPECT_FLOAT_EQ(room.highPass, 50);

  // Unreadable or empty records leave the scene's settings (a later level start reads them again).
  stored.ambience = "{";
  stored.reverb = "";
  // These values differ from the stored 0.4 and -9, so finding them unchanged below shows that no
  // record, old or new, was applied.
  a.volumes[0] = 0.9f;
  room.level = 1;
  // Calling the first-frame step by hand stands in for another level start.
  ambience->OnFirstFrame();
  reverb.OnFirstFrame();
  EXPECT_FLOAT_EQ(a.volumes[0], 0.9f);
  EXPECT_FLOAT_EQ(room.level, 1);
}

TEST_F(AmbienceTest, AListenerWalkingThroughTwoZonesHearsEachZonesBeds) {
  AmbienceSource& wind = Bed("Wind", 300);
  AmbienceSource& water = Bed("Water", 700);
  ambience->OnActivated();
  AmbienceZone& field = Zone("Field", {-3, 0, 0}, 4);
  AmbienceZone& river = Zone("River", {3, 0, 0}, 4);
  field.SetTransitionDuration(0.2f);
  river.SetTransitionDuration(0.2f);
  Name(field, wind, 0.8f);
  Name(river, water, 0.4f);
  Name(river, wind, 0.2f);
  AddListener({-3, 0, 0});
  // Each call renders and so advances the mix by 4800 frames, a tenth of a second at 48 kHz. Both
  // tones fit whole cycles into that, 30 at 300 Hz and 70 at 700 Hz, which keeps one from leaking
  // into the other's reading.
  auto heard = [&](float hz) { return audiotest::ToneAmplitude(audio.Audio().Render(4800), 0, hz); };
  // Twenty frames of 20 ms are 0.4 s, twice the zones' fade time, so the volumes have settled
  // before anything is measured.
  for (int i = 0; i < 20; ++i) Frame();
  const double windInField = heard(300), waterInField = heard(700);
  // Field ends at x -1 and River starts at x 1, so x 0 lies in neither.
  for (int i = 0; i < 10; ++i) Walk({0, 0, 0});  // between them: still the field
  EXPECT_EQ(Active(), "Field");
  for (int i = 0; i < 20; ++i) Walk({3, 0, 0});
  // This block is thrown away. Nothing was rendered during the walk, so it is the first to carry
  // the new volumes, and measuring starts after it.
  audio.Audio().Render(4800);
  const double windInRiver = heard(300), waterInRiver = heard(700);
  ASSERT_GT(windInField, 0.01);
  EXPECT_LT(waterInField, windInField * 0.02);
  EXPECT_NEAR(windInRiver / windInField, 0.2 / 0.8, 0.03);
  // Water can be compared with wind because both tones are synthesised at the same amplitude,
  // which leaves the bed volumes as the only difference: 0.4 / 0.8 = 0.5.
  EXPECT_NEAR(waterInRiver / windInField, 0.4 / 0.8, 0.03);
}

TEST_F(AmbienceTest, ASceneNameThatWouldLeaveTheAudioFolderNeitherLoadsNorSaves) {
  scene.ReplaceScene("../Outside");
  engine::Object& o = scene.CreateObject("Ambience");
  // The test adds its own controller after the scene is replaced and does not touch the fixture's
  // pointer, which belongs to the scene before.
  Ambience& a = o.AddComponent<Ambience>();
  EXPECT_FALSE(Ambience::GetPath());
  EXPECT_FALSE(a.Load());
  EXPECT_FALSE(a.Save());
}

TEST_F(AmbienceTest, AZoneSwitchedOffIsNeverChosen) {
  AddListener({8, 0, 0});
  Zone("Wide", {0, 0, 0}, 20, 0);
  // Off would win at the origin with priority 5 over 0 if it counted. A disabled collider still
  // leaves a zone eligible, as the Cave zone shows, but an inactive object does not.
  AmbienceZone& off = Zone("Off", {0, 0, 0}, 4, 5);
  Frame();
  EXPECT_EQ(Active(), "Wide");
  off.GetObject().SetActive(false);
  Walk({0, 0, 0});
  EXPECT_EQ(Active(), "Wide") << "the switched-off zone's box does not count";
}

}  // namespace
