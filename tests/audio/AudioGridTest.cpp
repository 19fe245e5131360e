// The audio grid: the map colour's crossfade of six emitters and the transparent one, the
// stacked override boxes, the snapshots blended by the same map, and a grid without a listener.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/AudioGrid.h"
#include "audio/AudioGridOverride.h"
#include "audio/GridSnapshot.h"
#include "audio/Listener.h"
#include "audio/Sound2.h"
#include "engine/audio/AudioMixer.h"
#include "engine/physics/Collider.h"
#include "engine/render/Texture.h"
#include "tests/audio/AudioFixture.h"

namespace {

using audiotest::AudioScene;

// Seven beds hang below one grid, and their order is their meaning: 0 and 1 belong to red above
// and below one half, 2 and 3 to green, 4 and 5 to blue, and 6 to transparency. Tests set a colour
// or move the listener, run a frame and read the volumes back.
class AudioGridTest : public AudioScene {
 protected:
  AudioGrid* grid = nullptr;
  std::vector<Sound2*> sounds;
  engine::Object* ear = nullptr;

  void SetUp() override {
    AudioScene::SetUp();
    engine::Object& g = scene.CreateObject("Grid");
    grid = &g.AddComponent<AudioGrid>();
    // A frame lasts 20 ms, far longer than this fade, so one Frame call is enough before checking.
    grid->fadeDuration = 0.001f;  // volumes land on their targets in a frame
    for (int i = 0; i < 7; ++i) {
      auto& s = scene.CreateObject("Bed" + std::to_string(i), &g).AddComponent<Sound2>();
      s.SetSample(MakeSample("bed" + std::to_string(i), {"loop"}));
      grid->sounds.emplace_back(&s);
      sounds.push_back(&s);
    }
    ear = &scene.CreateObject("Listener");
    ear->AddComponent<Listener>();
  }
  AudioGridOverride& Sheet(const char* name, float layer, const engine::Vector3& at, float side, float edge = 0) {
    engine::Object& o = scene.CreateObject(name, &grid->GetObject());
    o.GetTransform().SetPosition(at);
    o.AddComponent<engine::BoxCollider>().SetSize({side, side, side});
    // The sound goes on the same object before the override, which tests then reach through the
    // sheet's `sound`.
    o.AddComponent<Sound2>().SetSample(MakeSample(name, {"loop"}));
    auto& sheet = o.AddComponent<AudioGridOverride>();
    sheet.layer = layer;
    sheet.innerZoneOffset = edge;
    sheet.OnActivated();  // fields set after activation: take its place by the new layer
    return sheet;
  }
  std::vector<float> Volumes() const {
    std::vector<float> v;
    for (Sound2* s : sounds) v.push_back(s->rtVolume);
    return v;
  }
};

TEST_F(AudioGridTest, EachChannelCrossfadesItsTwoSoundsAndAlphaBringsTheSeventh) {
  // In this mode the tests write currentColor themselves. The map test leaves it off, so that the
  // listener's position decides the colour.
  grid->interactive = true;
  struct Case {
    engine::Color c;
    std::vector<float> want;
  } cases[] = {
      {{1, 0.5f, 0.5f, 1}, {1, 0, 0, 0, 0, 0, 0}},
      {{0, 0.5f, 0.5f, 1}, {0, 1, 0, 0, 0, 0, 0}},
      {{0.5f, 0.5f, 0.5f, 1}, {0, 0, 0, 0, 0, 0, 0}},
      {{0.75f, 1, 0.25f, 1}, {0.5f, 0, 1, 0, 0, 0.5f, 0}},
      {{1, 0.5f, 0, 0.5f}, {0.5f, 0, 0, 0, 0, 0.5f, 0.5f}},
      {{1, 1, 1, 0}, {0, 0, 0, 0, 0, 0, 1}},
  };
  // A channel's weight is its distance from one half, doubled and scaled by alpha, and the seventh
  // sound gets 1 - alpha. Red 0.75 at full alpha gives sound 0 a volume of 0.25 x 2 = 0.5; red 1
  // at alpha 0.5 also gives 0.5, with another 0.5 for sound 6. Mid grey at full alpha is silence.
  for (const Case& c : cases) {
    grid->currentColor = c.c;
    Frame();
    const auto v = Volumes();
    for (size_t i = 0; i < 7; ++i) {
      EXPECT_NEAR(v[i], c.want[i], 1e-4f) << "sound " << i << " at " << c.c.r << "," << c.c.g << "," << c.c.b << "," << c.c.a;
      // Playing follows the target volume, with 0.01 as the threshold, so silent beds do not hold
      // a playing source.
      EXPECT_EQ(grid->IsPlaying(*sounds[i]), c.want[i] >= 0.01f) << "sound " << i;
    }
  }
}

TEST_F(AudioGridTest, ASoundWhoseTargetDropsBelowTheThresholdStopsAtOnce) {
  grid->interactive = true;
  grid->currentColor = {1, 0.5f, 0.5f, 1};
  Frame();
  ASSERT_TRUE(grid->IsPlaying(*sounds[0]));
  // The slow fade is set only after the sound has reached full volume, so that stopping and fading
  // can be told apart.
  grid->fadeDuration = 2;
  grid->currentColor = {0.502f, 0.5f, 0.5f, 1};  // target 0.004
  Frame();
  EXPECT_FALSE(grid->IsPlaying(*sounds[0])) << "stopped without waiting for the fade";
  // One 20 ms frame of a 2 s fade moves the volume by just 0.01, from 1 to about 0.99.
  EXPECT_GT(sounds[0]->rtVolume, 0.9f) << "the fade itself moves at 1 per fadeDuration";
  grid->currentColor = {0.52f, 0.5f, 0.5f, 1};  // target 0.04
  Frame();
  EXPECT_TRUE(grid->IsPlaying(*sounds[0]));
  EXPECT_EQ(grid->PlayingSounds().size(), 1u) << "started once";
}

TEST_F(AudioGridTest, OverridesStackLikeTranslucentSheets) {
  grid->interactive = true;
  grid->currentColor = {1, 0.5f, 0.5f, 1};
  AudioGridOverride& low = Sheet("Low", 1, {0, 0, 0}, 10, 2);
  AudioGridOverride& high = Sheet("High", 5, {0, 0, 0}, 4);
  high.baseOpacity = 0.5f;
  // The stack is listed from the lowest layer up.
  ASSERT_EQ(AudioGridOverride::All().front(), &low);
  Sound2& lowSound = *low.sound;
  Sound2& highSound = *high.sound;
  struct Case {
    engine::Vector3 at;
    float grid0, low, high;
  } cases[] = {
      {{20, 0, 0}, 1, 0, 0},          // outside both
      {{4, 0, 0}, 0.5f, 0.5f, 0},     // 1 inside the soft edge of Low: opacity 0.5
      {{0, 0, 0}, 0, 0.5f, 0.5f},     // High covers half of Low: a = 0.5 + 0.5 x 1
  };
  // The red weight is 1, so each row adds up to 1: what the sheets cover is taken from the grid.
  // At x 4 the listener is 1 inside Low's face at 5, and 1 / 2 of its soft edge gives 0.5. At the
  // centre High takes 0.5, Low the remaining 0.5, and nothing is left for the grid.
  for (const Case& c : cases) {
    ear->GetTransform().SetPosition(c.at);
    Frame();
    EXPECT_NEAR(sounds[0]->rtVolume, c.grid0, 1e-3f) << "at x " << c.at.x;
    EXPECT_NEAR(lowSound.rtVolume, c.low, 1e-3f) << "at x " << c.at.x;
    EXPECT_NEAR(highSound.rtVolume, c.high, 1e-3f) << "at x " << c.at.x;
    EXPECT_EQ(grid->IsPlaying(highSound), c.high > 0) << "at x " << c.at.x;
  }
  high.baseOpacity = 1;
  Frame();
  EXPECT_NEAR(lowSound.rtVolume, 0, 1e-3f) << "a full sheet above silences the one below";
  EXPECT_NEAR(sounds[0]->rtVolume, 0, 1e-3f);
  EXPECT_NEAR(low.GetOpacity({5, 0, 0}), 0, 1e-5f) << "on the face";
  EXPECT_NEAR(high.GetOpacity({1.9f, 0, 0}), 1, 1e-5f) << "no soft edge: full just inside";
  high.GetObject().SetActive(false);
  EXPECT_EQ(AudioGridOverride::All().size(), 1u) << "a deactivated sheet leaves the stack";
}

TEST_F(AudioGridTest, TheMapIsSampledUnderTheListenerAndNothingChangesWithoutOne) {
  auto map = engine::Texture2D::Create(2, 1);
  map->SetPixel(0, 0, engine::Color(1, 0.5f, 0.5f, 1));
  map->SetPixel(1, 0, engine::Color(0, 0.5f, 0.5f, 1));
  // At u 0.1 the sample lies left of the first texel's centre at 0.25. Clamping keeps it pure
  // there, whereas repeating would mix in the opposite edge.
  map->SetWrapMode(engine::TextureWrapMode::Clamp);
  grid->map = map;
  grid->size = {10, 10, 10};
  // The grid object stands at the origin and the map starts there instead of being centred on it,
  // so x 1 of 10 gives u 0.1.
  ear->GetTransform().SetPosition({1, 0, 5});  // u 0.1: the left texel
  Frame();
  EXPECT_NEAR(grid->currentColor.r, 1, 1e-3f);
  EXPECT_NEAR(sounds[0]->rtVolume, 1, 1e-3f);
  ear->GetTransform().SetPosition({5, 0, 5});  // half way between the texels
  Frame();
  EXPECT_NEAR(grid->currentColor.r, 0.5f, 1e-2f);
  ear->GetTransform().SetPosition({9, 0, 5});
  Frame();
  // At u 0.9 the right texel's red of 0 is the far end of the channel, which brings in sound 1.
  EXPECT_NEAR(sounds[1]->rtVolume, 1, 1e-3f);
  const auto before = Volumes();
  const auto playing = grid->PlayingSounds().size();
  scene.Destroy(*ear);
  Frame();
  Frame();
  // Compared exactly: without a listener the volumes must hold, neither fading out nor drifting.
  EXPECT_EQ(Volumes(), before);
  EXPECT_EQ(grid->PlayingSounds().size(), playing);
}

TEST_F(AudioGridTest, GridSnapshotsBlendTheMixerByTheMapsWeights) {
  engine::AudioMixer& mixer = audio.Audio().Mixer();
  std::vector<std::string> names;
  for (int i = 0; i < 7; ++i) {  // a seventh snapshot takes no part in the colour blend
    names.push_back("S" + std::to_string(i));
    // Each snapshot gets its own music volume, from 0 for S0 down to -60 for S6, so the blended
    // value shows which ones took part.
    mixer.AddSnapshot(names.back()).values["MusicVolume"] = -10.0f * static_cast<float>(i);
  }
  engine::Object& o = scene.CreateObject("Snapshots");
  auto& snap = o.AddComponent<GridSnapshot>();
  snap.mixer = &mixer;
  snap.snapshots = names;
  snap.size = {10, 10, 10};
  // A single texel gives the same colour wherever the listener stands.
  auto map = engine::Texture2D::Create(1, 1);
  map->SetPixel(0, 0, engine::Color(0.75f, 0.5f, 0, 1));  // r+ 0.5, b- 1
  snap.map = map;
  ear->GetTransform().SetPosition({5, 0, 5});
  for (int i = 0; i < 5; ++i) Frame();
  ASSERT_EQ(snap.weights.size(), 7u);
  EXPECT_EQ(snap.weights[6], 0);
  EXPECT_NEAR(snap.weights[0], 0.5f, 1e-2f);
  EXPECT_NEAR(snap.weights[5], 1, 1e-2f);
  EXPECT_NEAR(snap.weights[1] + snap.weights[2] + snap.weights[3] + snap.weights[4], 0, 1e-2f);
  float v = 1;
  ASSERT_TRUE(mixer.GetFloat("MusicVolume", v));
  // The blend is a weighted average, divided by the sum of the weights: (0.5 x 0 + 1 x -50) / 1.5
  // is about -33.3. Without the division it would be -50.
  EXPECT_NEAR(v, (0.5f * 0 + 1 * -50) / 1.5f, 0.5f);
}

}  // namespace
