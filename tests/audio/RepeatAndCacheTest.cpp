// The random repeater on the emitter's 10-second rule, and the curve cache.
#include <gtest/gtest.h>

#include "audio/AudioCurves.h"
#include "audio/CalculateAttenuation.h"
#include "audio/RandomPlayback.h"
#include "audio/Sound2.h"
#include "tests/audio/AudioFixture.h"

using namespace audiotest;

namespace {
// Counts clip starts through the activation hook itself and does not call the base version, so the
// total does not depend on catching a short clip while it plays.
struct CountingSound : Sound2 {
  int starts = 0;
  void OnClipActivating(const std::shared_ptr<Clip>&) override { ++starts; }
};
}  // namespace

TEST_F(AudioScene, RandomPlaybackRepeatsShortSamplesAndStartsLoopsOnce) {
  struct Case {
    const char* what;
    std::vector<std::string> ids;
    int minStarts, maxStarts;
  };
  // 3 s of frames, delays of exactly 0.5 s after a first wait of 0..0.5 s.
  for (const Case& c : {Case{"a short one-shot sample", {"tick"}, 5, 6},
                        Case{"a loop sample", {"hum-start", "hum-loop"}, 2, 2}}) {
    SCOPED_TRACE(c.what);
    engine::Object& o = scene.CreateObject("Repeater");
    // The object stays inactive until the delays and the sample are set, so neither component
    // becomes active with its default values.
    o.SetActive(false);
    auto& sound = o.AddComponent<CountingSound>();
    auto& repeat = o.AddComponent<RandomPlayback>();
    repeat.minDelay = repeat.maxDelay = 0.5f;
    sound.SetSample(MakeSample("s", c.ids, 0.2f));
    o.SetActive(true);
    // 150 frames of 0.02 s make 3 s. A first start at 0.4 s is followed by others near 0.9, 1.4,
    // 1.9, 2.4 and 2.9 s, six in all; the loop sample gives one start for each of its two clips
    // and no repeats.
    for (int i = 0; i < 150; ++i) Frame(0.02f);
    EXPECT_GE(sound.starts, c.minStarts);
    EXPECT_LE(sound.starts, c.maxStarts);
    scene.DestroyImmediate(o);
  }
}

TEST(AudioCurvesTest, LookupNeedsEveryValueExactly) {
  // The cache is static and outlives a test, so it is emptied here and at the end; a leftover
  // entry would break the miss expected below.
  AudioCurves::audioCurvesVolumeFalloffFromTo.clear();
  const auto curve = CalculateAttenuation::VolumeFalloffFromTo(1, 0, 1, 30, 0.5f);
  EXPECT_FALSE(AudioCurves::GetExistingVolumeFalloffFromTo(1, 0, 1, 30, 0.5f));
  AudioCurves::SetExistingVolumeFalloffFromTo(1, 0, 1, 30, 0.5f, curve);
  auto found = AudioCurves::GetExistingVolumeFalloffFromTo(1, 0, 1, 30, 0.5f);
  ASSERT_TRUE(found);
  EXPECT_EQ(*found, curve);
  struct Case {
    float near, far, start, d48, focus;
  };
  // Each row changes one of the five arguments; 0.5001 against 0.5 shows that no tolerance is
  // applied.
  for (const Case& c : {Case{0.9f, 0, 1, 30, 0.5f}, Case{1, 0.1f, 1, 30, 0.5f}, Case{1, 0, 2, 30, 0.5f},
                        Case{1, 0, 1, 31, 0.5f}, Case{1, 0, 1, 30, 0.5001f}})
    EXPECT_FALSE(AudioCurves::GetExistingVolumeFalloffFromTo(c.near, c.far, c.start, c.d48, c.focus));
  AudioCurves::audioCurvesVolumeFalloffFromTo.clear();
}
