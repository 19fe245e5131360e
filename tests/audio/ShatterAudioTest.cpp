// The shatter sounds: the compressed volume law, which clip a list plays, and what reaches the
// emitters and the object's source.
#include <gtest/gtest.h>

#include <set>

#include "audio/ShatterAudio.h"
#include "audio/Sound2.h"
#include "engine/audio/AudioSource.h"
#include "tests/audio/AudioFixture.h"

namespace {

using engine::AudioSource;
using engine::Vector3;

TEST(ShatterAudioCompress, CompressesAboveTheThresholdAndLimitsOnlyShatters) {
  ShatterAudioSettings s;  // defaults: scenic 100, threshold 0.5, ratio 8, limit 1
  struct Case {
    float impact;
    bool limit;
    float volume;
  } cases[] = {
      {0, false, 0},          {50, false, 0.5f},     {50, true, 0.5f},         {100, false, 0.5625f},
      {100, true, 0.5625f},   {1000, false, 1.6875f}, {1000, true, 1.0f},      {20, true, 0.2f},
      {500, false, 1.0625f},  {500, true, 1.0f},     {900, false, 1.5625f},    {900, true, 1.0f},
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(s.Compress(c.impact, c.limit), c.volume) << c.impact << " " << c.limit;
  s.scenicImpact = 10;
  s.compressRatio = 2;
  s.limitTreshold = 3;
  EXPECT_FLOAT_EQ(s.Compress(30, false), 1.75f);  // 3 -> 0.5 + 2.5 / 2
  // 100 / 10 = 10 compresses to 0.5 + 9.5 / 2 = 5.25, which the limit of 3 then cuts.
  EXPECT_FLOAT_EQ(s.Compress(100, true), 3.0f);
}

class ShatterSounds : public audiotest::AudioScene {
 protected:
  void SetUp() override {
    AudioScene::SetUp();
    plate = &scene.CreateObject("Pane");
  }
  // Finds a playing source by the name of its clip, since the tests get no handle from Shatter or
  // Crack. Returns the first match, or null when nothing plays that clip.
  AudioSource* Playing(const std::string& clip) {
    for (AudioSource* s : AudioSource::All())
      if (s->IsPlaying() && s->Clip() && s->Clip()->Name() == clip) return s;
    return nullptr;
  }
  engine::Object* plate = nullptr;
};

TEST_F(ShatterSounds, EmittersPlayOneShotsAtTheImpactWithTheCompressedVolume) {
  auto& audio = plate->AddComponent<ShatterAudio>();
  // Without emitters or sources nothing plays and nothing fails.
  audio.Shatter(1000, Vector3(1, 2, 3));
  audio.Crack(1000, Vector3(1, 2, 3));

  // The emitters are assigned to the component's references further down, once they have had a
  // frame and hold their samples.
  auto& shatterEmitter = scene.CreateObject("shatter", plate).AddComponent<Sound2>();
  auto& crackEmitter = scene.CreateObject("crack", plate).AddComponent<Sound2>();
  Frame();
  shatterEmitter.SetSample(MakeSample("glassBreak", {"glassBreak"}, 1.0f));
  crackEmitter.SetSample(MakeSample("glassCrack", {"glassCrack"}, 1.0f));
  audio.shatter.Reset(&shatterEmitter);
  audio.crack.Reset(&crackEmitter);

  audio.Crack(1000, Vector3(4, 0, 0));
  AudioSource* crack = Playing("glassCrack");
  ASSERT_TRUE(crack);
  // A crack is not limited, so the volume goes above 1.
  EXPECT_FLOAT_EQ(crack->Volume(), 1.6875f);
  EXPECT_FLOAT_EQ(crack->Pitch(), 1.0f);
  // The emitter itself was never moved, so x = 4 can only come from the impact position passed to
  // Crack.
  EXPECT_NEAR(crack->GetTransform().Position().x, 4.0f, 1e-5f);
  EXPECT_FALSE(Playing("glassBreak"));

  audio.Shatter(1000, Vector3(-2, 0, 0));
  AudioSource* shatter = Playing("glassBreak");
  ASSERT_TRUE(shatter);
  // The same impact of 1000 that gave the crack 1.6875 is held at 1 for a shatter.
  EXPECT_FLOAT_EQ(shatter->Volume(), 1.0f);
  EXPECT_NEAR(shatter->GetTransform().Position().x, -2.0f, 1e-5f);

  // A plain shatter source is started too; the crack source is never played.
  auto& plainShatter = scene.CreateObject("plainShatter", plate).AddComponent<AudioSource>();
  auto& plainCrack = scene.CreateObject("plainCrack", plate).AddComponent<AudioSource>();
  plainShatter.SetClip(audiotest::Tone("plainShatter", 500, 1.0f));
  plainCrack.SetClip(audiotest::Tone("plainCrack", 700, 1.0f));
  audio.audioShatter.Reset(&plainShatter);
  audio.audioCrack.Reset(&plainCrack);
  // The crack goes first, while neither plain source has been started, so the two checks after it
  // show that it starts neither of them.
  audio.Crack(50, Vector3::zero());
  EXPECT_FALSE(plainCrack.IsPlaying());
  EXPECT_FALSE(plainShatter.IsPlaying());
  audio.Shatter(50, Vector3::zero());
  EXPECT_TRUE(plainShatter.IsPlaying());
}

// The break is heard as recorded: its one-shot keeps the clip's own pitch.
TEST_F(ShatterSounds, TheShatterOneShotPlaysAtTheClipsOwnPitch) {
  auto& audio = plate->AddComponent<ShatterAudio>();
  auto& emitter = scene.CreateObject("shatter", plate).AddComponent<Sound2>();
  Frame();
  emitter.SetSample(MakeSample("glassBreak", {"glassBreak"}, 1.0f));
  audio.shatter.Reset(&emitter);
  audio.Shatter(1000, Vector3::zero());
  AudioSource* shatter = Playing("glassBreak");
  ASSERT_TRUE(shatter);
  EXPECT_FLOAT_EQ(shatter->Pitch(), 1.0f);
}

// With several clips the pick starts at index 1, so s0 is never heard; a single clip is the
// exception and is played from index 0.
TEST_F(ShatterSounds, ClipListsPlayOnTheObjectsSourceAndSkipTheirFirstClip) {
  auto& source = plate->AddComponent<AudioSource>();
  auto& audio = plate->AddComponent<ShatterAudioAudioSource>();
  for (const char* n : {"s0", "s1", "s2"}) audio.shatterAudioClips.push_back(audiotest::Tone(n, 400, 1.0f));
  audio.crackAudioClips.push_back(audiotest::Tone("c0", 800, 1.0f));
  Frame();  // the first frame finds the source
  ASSERT_EQ(audio.currentAudioSource.Get(), &source);

  std::set<std::string> played;
  // Two hundred picks give both eligible clips ample chance to turn up; the set then proves that
  // s1 and s2 were both played and s0 was not.
  for (int i = 0; i < 200; ++i) {
    audio.Shatter(1000, Vector3::zero());
    ASSERT_TRUE(source.Clip());
    played.insert(source.Clip()->Name());
    // The chosen index stays within 1 and 2 for a list of three.
    EXPECT_GE(audio.currentArrayEntry, 1);
    EXPECT_LT(audio.currentArrayEntry, 3);
  }
  EXPECT_EQ(played, (std::set<std::string>{"s1", "s2"}));
  EXPECT_EQ(audio.currentArrayLength, 3);
  EXPECT_FLOAT_EQ(source.Volume(), 1.0f);  // limited
  EXPECT_TRUE(source.IsPlaying());

  // A list of one clip plays that clip, at the crack's unlimited volume.
  audio.Crack(1000, Vector3::zero());
  ASSERT_TRUE(source.Clip());
  EXPECT_EQ(source.Clip()->Name(), "c0");
  EXPECT_EQ(audio.currentArrayEntry, 0);
  EXPECT_FLOAT_EQ(source.Volume(), 1.6875f);

  // An empty list leaves the source as it was.
  audio.crackAudioClips.clear();
  // An impact of 50 would give a volume of 0.5, so the unchanged 1.6875 below shows that with an
  // empty list the volume is not written either.
  audio.Crack(50, Vector3::zero());
  EXPECT_EQ(source.Clip()->Name(), "c0");
  EXPECT_FLOAT_EQ(source.Volume(), 1.6875f);
}

}  // namespace
