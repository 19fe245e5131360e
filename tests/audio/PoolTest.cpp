// The two pools: the emitters' shared source pool and the one-shot pools by id.
#include <gtest/gtest.h>

#include "audio/AudioSourcePool.h"
#include "engine/audio/AudioLowPassFilter.h"
#include "engine/audio/AudioSource.h"
#include "tests/audio/AudioFixture.h"

using namespace audiotest;
using engine::AudioSource;

TEST_F(AudioScene, SoundSourcePoolTakesFreeThenFinishedThenNew) {
  AudioSource* a = pool->GetAudioSource();
  ASSERT_TRUE(a);
  EXPECT_EQ(a->GetObject().Name(), "pooled audio");
  EXPECT_EQ(a->GetObject().Parent(), &pool->GetObject());
  EXPECT_TRUE(a->GetObject().GetComponent<engine::AudioLowPassFilter>());
  AudioSource* b = pool->GetAudioSource();
  AudioSource* c = pool->GetAudioSource();
  EXPECT_EQ(pool->Created(), 3);
  // Free queue, oldest first, skipping a source destroyed meanwhile.
  pool->ReleaseAudioSource(*a);
  pool->ReleaseAudioSource(*b);
  scene.DestroyImmediate(a->GetObject());
  EXPECT_EQ(pool->GetAudioSource(), b);
  // Released sources come back stopped, without clip or loop, under the pool.
  c->SetClip(Tone("t", 200, 1));
  c->SetLoop(true);
  c->Play();
  engine::Object& elsewhere = scene.CreateObject("elsewhere");
  c->GetObject().SetParent(&elsewhere, false);
  pool->ReleaseAudioSource(*c);
  EXPECT_FALSE(c->IsPlaying());
  EXPECT_FALSE(c->Clip());
  EXPECT_FALSE(c->Loop());
  EXPECT_EQ(c->GetObject().Parent(), &pool->GetObject());
  EXPECT_EQ(pool->GetAudioSource(), c);
  // A parked source is taken once it has stopped; one still playing makes the pool grow.
  c->SetClip(Tone("t", 200, 1));
  c->Play();
  pool->ReleaseAudioSourceOnComplete(*c);
  AudioSource* fresh = pool->GetAudioSource();
  EXPECT_NE(fresh, c);
  EXPECT_EQ(pool->Created(), 4);
  c->Stop();
  EXPECT_EQ(pool->GetAudioSource(), c);
}

TEST_F(AudioScene, OneShotPoolsByIdGrowAndComplain) {
  engine::Object& o = scene.CreateObject("Environment");
  o.SetActive(false);
  auto& envPool = o.AddComponent<AudioSourcePool>();
  envPool.poolId = AudioSourcePoolId::Environment;
  envPool.minItems = 3;
  envPool.maxItems = 3;
  o.SetActive(true);
  EXPECT_EQ(envPool.AvailableCount(), 2) << "minItems - 1 made in advance";
  auto clip = Tone("hit", 300, 1);
  std::vector<AudioSource*> got;
  for (int i = 0; i < 3; ++i) {
    AudioSource* s = AudioSourcePool::Allocate(AudioSourcePoolId::Environment, nullptr, engine::Vector3(float(i), 0, 0));
    ASSERT_TRUE(s);
    s->SetClip(clip);
    s->Play();
    got.push_back(s);
  }
  EXPECT_EQ(envPool.AvailableCount(), 0);
  EXPECT_EQ(envPool.ActiveCount(), 3);
  EXPECT_EQ(got[2]->GetObject().Parent(), &o) << "a third copy made below the pool";
  EXPECT_FLOAT_EQ(got[1]->GetTransform().Position().x, 1.0f);
  {
    engine::LogCapture log;
    AudioSource* over = envPool.Allocate(nullptr, engine::Vector3());
    EXPECT_TRUE(over) << "made anyway";
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Allocating too much audiosources!Environment"));
  }
  // A stopped source is recycled before any new one is made.
  got[0]->Stop();
  EXPECT_EQ(envPool.Allocate(nullptr, engine::Vector3(7, 0, 0)), got[0]);
  EXPECT_FLOAT_EQ(got[0]->GetTransform().Position().x, 7.0f);
  // Freeing: back in the queue, deactivated; a stranger is refused with an error.
  envPool.Free(*got[1]);
  EXPECT_FALSE(got[1]->GetObject().ActiveSelf());
  EXPECT_EQ(envPool.AvailableCount(), 1);
  engine::Object& stranger = scene.CreateObject("stranger");
  engine::LogCapture log;
  envPool.Free(stranger.AddComponent<AudioSource>());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Freeing non allocated audiosource!"));
  envPool.FreeAll();
  EXPECT_EQ(envPool.ActiveCount(), 0);
  EXPECT_EQ(envPool.AvailableCount(), 4);
  // No pool of that id: an error and no source.
  EXPECT_FALSE(AudioSourcePool::Allocate(AudioSourcePoolId::Impacts, nullptr, engine::Vector3()));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "No audio pool for Impacts"));
  o.SetActive(false);
  EXPECT_FALSE(AudioSourcePool::Allocate(AudioSourcePoolId::Environment, nullptr, engine::Vector3()));
}

// The impact banks sound their hits as one-shots: a source still sounding one is busy, or the
// next hit would drag the first one's tail to its own place, pitch and channel.
TEST_F(AudioScene, APooledSourceSoundingAOneShotIsNotHandedOutAgain) {
  engine::Object& o = scene.CreateObject("Impacts");
  o.SetActive(false);
  auto& impacts = o.AddComponent<AudioSourcePool>();
  impacts.minItems = 3;
  o.SetActive(true);
  ASSERT_EQ(impacts.AvailableCount(), 2);
  auto clip = Tone("hit", 300, 0.5f);
  std::vector<AudioSource*> got;
  for (int i = 0; i < 3; ++i) {
    AudioSource* s = AudioSourcePool::Allocate(AudioSourcePoolId::Impacts, nullptr, engine::Vector3(float(i), 0, 0));
    ASSERT_TRUE(s);
    s->PlayOneShot(clip);
    got.push_back(s);
  }
  EXPECT_NE(got[2], got[0]) << "three one-shots in a row make a third source";
  EXPECT_NE(got[2], got[1]);
  EXPECT_EQ(impacts.ActiveCount(), 3);
  EXPECT_FLOAT_EQ(got[0]->GetTransform().Position().x, 0.0f) << "the first hit still sounds where it was";
  // Once its one-shot has ended the source is recycled.
  audio.Audio().Render(kRate);
  Frame();
  EXPECT_EQ(got[0]->ActiveOneShots(), 0);
  EXPECT_EQ(AudioSourcePool::Allocate(AudioSourcePoolId::Impacts, nullptr, engine::Vector3(5, 0, 0)), got[0]);
}
