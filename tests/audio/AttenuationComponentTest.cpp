// The authoring component puts its curves on the sources and the filter of its own object.
#include <gtest/gtest.h>

#include "audio/CalculateAttenuation.h"
#include "engine/audio/AudioLowPassFilter.h"
#include "engine/audio/AudioSource.h"
#include "tests/audio/AudioFixture.h"

using namespace audiotest;

// Two sources with different ranges share one generator, so each must get curves scaled to its own
// maximum distance, while the single filter has to settle for one of them.
TEST_F(AudioScene, CalculateAttenuationGeneratesTheSourceCurves) {
  engine::Object& o = scene.CreateObject("Waterfall");
  auto& a = o.AddComponent<engine::AudioSource>();
  auto& b = o.AddComponent<engine::AudioSource>();
  auto& filter = o.AddComponent<engine::AudioLowPassFilter>();
  a.SetMaxDistance(20);
  b.SetMaxDistance(40);
  auto& gen = o.AddComponent<CalculateAttenuation>();
  gen.falloffStart = 5;
  gen.Generate();
  for (engine::AudioSource* s : {&a, &b}) {
    SCOPED_TRACE(s->MaxDistance());
    EXPECT_EQ(s->RolloffMode(), engine::AudioRolloffMode::Custom);
    // Curves run over distance as a fraction of the source's maximum, so the falloff start of 5
    // becomes 0.25 for the first source and 0.125 for the second.
    const float point = 5 / s->MaxDistance();
    EXPECT_EQ(*s->GetCustomCurve(engine::AudioCurveType::CustomRolloff), CalculateAttenuation::VolumeFalloff(point, 0.5f));
    EXPECT_EQ(*s->GetCustomCurve(engine::AudioCurveType::Spread), CalculateAttenuation::Spread(0.5f, 0, point, 0.5f));
    EXPECT_EQ(*s->GetCustomCurve(engine::AudioCurveType::SpatialBlend), CalculateAttenuation::Spread(0.5f, 1, point, 0.5f));
  }
  ASSERT_TRUE(filter.CustomCutoffCurve());
  // 2 / 20 = 0.1 comes from the first source's range; the second would give 0.05.
  EXPECT_EQ(*filter.CustomCutoffCurve(), CalculateAttenuation::LowPassFalloff(2.0f / 20, 0.5f)) << "by the first source";
}
