// The older ambience design: the player's zones pick a mix by priority, a mix's loops fade to
// their share of the level's volume, and the previous mix's other loops fade out.
#include <gtest/gtest.h>

#include <string>

#include "audio/AmbienceManager.h"
#include "audio/AmbienceMix.h"
#include "audio/AmbienceZoneTrigger.h"
#include "audio/LegacyAmbienceSource.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "tests/audio/AudioFixture.h"

namespace {

using audiotest::AudioScene;

// Drives the ambience code by calling the zones' enter and exit handlers directly, so no physics
// step is needed, then runs frames and reads the volume on each loop's audio source. The fixture
// makes one manager and one collider tagged Player; the helpers build loops first and then zones
// whose mixes point at those loops. A handler call changes which zones are active, and the frames
// that follow carry the fades, so volumes are checked only after time has been run.
class LegacyAmbienceTest : public AudioScene {
 protected:
  AmbienceManager* manager = nullptr;
  engine::Collider* player = nullptr;
  void SetUp() override {
    AudioScene::SetUp();
    manager = &scene.CreateObject("AmbienceManager").AddComponent<AmbienceManager>();
    engine::Object& p = scene.CreateObject("Figure");
    p.SetTag("Player");
    player = &p.AddComponent<engine::BoxCollider>();
  }
  // The level volume must be on the audio source before AmbienceSource is added: the first test
  // expects originalVolume to hold that value and the source itself to be silent straight
  // afterwards, with no frame in between.
  AmbienceSource& Loop(const std::string& name, float levelVolume) {
    engine::Object& o = scene.CreateObject(name);
    o.AddComponent<engine::AudioSource>().SetVolume(levelVolume);
    return o.AddComponent<AmbienceSource>();
  }
  // Sources and volumes are parallel lists, so both get one entry per pair and index i of one
  // belongs to index i of the other.
  AmbienceZoneTrigger& Zone(const std::string& name, int priority, std::vector<std::pair<AmbienceSource*, float>> mix) {
    engine::Object& o = scene.CreateObject(name);
    auto& m = o.AddComponent<AmbienceMix>();
    for (auto& [s, v] : mix) {
      m.sources.emplace_back(s);
      m.volumes.push_back(v);
    }
    auto& z = o.AddComponent<AmbienceZoneTrigger>();
    z.mix.Reset(&m);
    z.priority = priority;
    z.SetTransitionDuration(1);
    return z;
  }
  static float Vol(AmbienceSource& s) { return s.audiosource->Volume(); }
  void Run(float seconds) {
    // Adding 0.5 rounds to the nearest frame count instead of cutting down: 0.25 s gives 5 frames
    // and 1 s gives 20, even if the division lands just under the whole number.
    for (int i = 0; i < static_cast<int>(seconds / 0.05f + 0.5f); ++i) Frame(0.05f);
  }
};

TEST_F(LegacyAmbienceTest, TheHighestZoneSuppliesTheMixTiesGoToTheFirstEntered) {
  AmbienceSource& wind = Loop("Wind", 0.5f);
  AmbienceSource& birds = Loop("Birds", 1);
  AmbienceSource& drip = Loop("Drip", 1);
  EXPECT_FLOAT_EQ(Vol(wind), 0) << "silent until a mix brings it in";
  EXPECT_FLOAT_EQ(wind.originalVolume, 0.5f);
  AmbienceZoneTrigger& field = Zone("Field", 0, {{&wind, 0.4f}, {&birds, 1}});
  AmbienceZoneTrigger& meadow = Zone("Meadow", 0, {{&birds, 0.5f}});
  AmbienceZoneTrigger& cave = Zone("Cave", 2, {{&wind, 1}, {&drip, 0.6f}});
  field.OnZoneEnter(*player);
  meadow.OnZoneEnter(*player);
  Run(1);
  EXPECT_NEAR(Vol(wind), 0.2f, 1e-4f) << "0.5 in the level x 0.4 in the mix";
  EXPECT_NEAR(Vol(birds), 1, 1e-4f) << "equal rank: the zone entered first";
  cave.OnZoneEnter(*player);
  Run(0.25f);  // a quarter: sqrt gives half way
  // Wind is in both mixes, so it goes from 0.2 towards 0.5 x 1 and stands at 0.35 when the root of
  // 0.25 gives 0.5.
  EXPECT_NEAR(Vol(wind), 0.2f + (0.5f - 0.2f) * 0.5f, 1e-3f) << "a shared loop fades straight to its new volume";
  EXPECT_NEAR(Vol(birds), 0.5f, 1e-3f);
  Run(1);
  EXPECT_NEAR(Vol(drip), 0.6f, 1e-4f);
  EXPECT_NEAR(Vol(birds), 0, 1e-4f) << "the previous mix's other loops fade out";
  // Both exits happen before a frame runs, so the hand-over goes from the cave to the meadow.
  cave.OnZoneExit(*player);
  field.OnZoneExit(*player);
  Run(1);
  EXPECT_EQ(manager->playingMix.Get(), meadow.mix.Get()) << "leaving the first hands over to the other";
  EXPECT_NEAR(Vol(birds), 0.5f, 1e-4f);
  meadow.OnZoneExit(*player);
  Run(1);
  EXPECT_NEAR(Vol(birds), 0.5f, 1e-4f) << "leaving every zone keeps the last mix";
}

TEST_F(LegacyAmbienceTest, OnlyThePlayerTagCountsAndAZeroTimeStillBringsTheMixIn) {
  AmbienceSource& wind = Loop("Wind", 1);
  AmbienceZoneTrigger& zone = Zone("Z", 0, {{&wind, 0.8f}});
  engine::Object& crate = scene.CreateObject("Crate");
  zone.OnZoneEnter(crate.AddComponent<engine::BoxCollider>());
  EXPECT_TRUE(manager->activeZones.empty());
  zone.SetTransitionDuration(0);
  EXPECT_FLOAT_EQ(zone.TransitionDuration(), 1.0f / 60);
  zone.SetEnabled(false);
  zone.OnZoneEnter(*player);
  EXPECT_TRUE(manager->activeZones.empty()) << "an inactive zone ignores entries";
  zone.SetEnabled(true);
  zone.OnZoneEnter(*player);
  zone.OnZoneEnter(*player);
  EXPECT_EQ(manager->activeZones.size(), 1u);
  // A single 0.02 s frame is longer than the shortest fade of 1/60 s, about 0.0167 s, so the mix
  // has to be at full volume after it.
  Frame(0.02f);
  EXPECT_NEAR(Vol(wind), 0.8f, 1e-4f);

  // A loop whose object lost its audio source fades nothing and does not fail.
  AmbienceSource& bare = scene.CreateObject("Bare").AddComponent<AmbienceSource>();
  bare.FadeVolume(1, 1);
  Frame(0.02f);
  EXPECT_FALSE(bare.audiosource);
  EXPECT_FLOAT_EQ(bare.transitionPhase, 0) << "no fade runs without a source";
}

}  // namespace
