// The Playground scene file with the offline mixer: the ball's chime, loaded from the assets and
// started on awake, is in the mix at its pitch, from the side the ball is on, quieter as 3D
// sound at its distance than the clip itself.
#include <gtest/gtest.h>

#include "apps/floppet/GameTypes.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneFile.h"
#include "tests/engine/audio/AudioTestKit.h"

using namespace engine;
using audiotest::ToneAmplitude;

TEST(PlaygroundAudio, TheChimeIsInTheOfflineMix) {
  RegisterGameTypes();
  Engine engine;
  AudioEngineOptions offline;
  offline.offline = true;
  AudioSystem audio(offline, &engine);
  ASSERT_TRUE(SceneFile::LoadScene("Playground"));
  auto sources = engine.FindObjectsOfType<AudioSource>();
  ASSERT_EQ(sources.size(), 1u);
  const AudioSource& chime = *sources[0];
  ASSERT_NE(chime.Clip(), nullptr);
  ASSERT_NE(AudioListener::Instance(), nullptr);

  // The clip's own level of its 660 Hz partial, over its first second.
  const auto& clip = *chime.Clip();
  std::vector<float> dry;
  for (int64_t i = 0; i < std::min<int64_t>(clip.Samples(), clip.Frequency()); ++i) {
    dry.push_back(clip.Data()[static_cast<size_t>(i * clip.Channels())]);
    dry.push_back(dry.back());
  }
  const double clip660 = ToneAmplitude(dry, 0, 660, 0, clip.Frequency());
  ASSERT_GT(clip660, 0.05);

  // One second of the game: frames and mixing in step (50 frames of 20 ms, 960 frames each).
  std::vector<float> mix;
  for (int i = 0; i < 50; ++i) {
    engine.Frame();
    auto block = audio.Audio().Render(960);
    mix.insert(mix.end(), block.begin(), block.end());
  }
  const double left = ToneAmplitude(mix, 0, 660), right = ToneAmplitude(mix, 1, 660);
  // About 9.5 m from the listener with a minimum distance of 2: the roll-off leaves about a
  // fifth of the clip's level (less a little for the pan); nothing at 440 Hz.
  const double heard = std::hypot(left, right) / clip660;
  EXPECT_GT(heard, 0.1);
  EXPECT_LT(heard, 0.3);
  EXPECT_LT(ToneAmplitude(mix, 0, 440) + ToneAmplitude(mix, 1, 440), 0.05 * (left + right));
  // The ball lies to the right of the camera that carries the listener.
  EXPECT_GT(right, left);
}
