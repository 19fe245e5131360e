// 3D placement measured offline: panning toward the listener's side, the roll-off curve with
// distance, spatial blend, spread, listener pinning and following.
#include <gtest/gtest.h>

#include "AudioTestKit.h"
#include "engine/audio/AudioListener.h"

#include <array>

using namespace engine;
using namespace audiotest;

namespace {

class Spatial : public OfflineAudio {
 protected:
  void SetUp() override {
    ear = &scene.CreateObject("ear").AddComponent<AudioListener>();
    source = &MakeSource(Tone(1000, 2));
    source->SetLoop(true);
    source->SetSpatialBlend(1);
    source->SetMaxDistance(20);
    source->Play();
  }
  /// Left and right RMS with the source at `pos`.
  std::pair<double, double> Measure(Vector3 pos) {
    source->GetTransform().SetPosition(pos);
    auto out = FrameAndRender(4800);
    return {Rms(out, 0, 960), Rms(out, 1, 960)};
  }
  AudioListener* ear = nullptr;
  AudioSource* source = nullptr;
};

// Keys with linear tangents, as the game's distance curves are made.
Curve Rolloff() {
  std::vector<Keyframe> keys = {{0, 1, 0, 0}, {0.1f, 0.8f, 0, 0}, {0.4f, 0.3f, 0, 0}, {1, 0.05f, 0, 0}};
  for (size_t i = 0; i < keys.size(); ++i) {
    if (i > 0) keys[i].inTangent = (keys[i].value - keys[i - 1].value) / (keys[i].time - keys[i - 1].time);
    if (i + 1 < keys.size())
      keys[i].outTangent = (keys[i + 1].value - keys[i].value) / (keys[i + 1].time - keys[i].time);
  }
  return Curve(keys);
}

}  // namespace

TEST_F(Spatial, SourceOnTheLeftIsLouderOnTheLeft) {
  auto [l, r] = Measure({-5, 0, 0});
  EXPECT_GT(l, 0.05);
  EXPECT_GT(l, 2 * r);
  auto [l2, r2] = Measure({5, 0, 0});
  EXPECT_GT(r2, 2 * l2);
  // Turning the listener round puts the same source on the other side.
  ear->GetTransform().SetEulerAngles({0, 180, 0});
  auto [l3, r3] = Measure({-5, 0, 0});
  EXPECT_GT(r3, 2 * l3);
}

TEST_F(Spatial, LogarithmicRolloffHalvesTheLevelWithEachDoublingOfDistance) {
  // Minimum distance 2 of 32: F3DAudio's curve grid (1/64 of the maximum) lands on every
  // distance measured, so the heard gain is min / d exactly.
  source->SetRolloffMode(AudioRolloffMode::Logarithmic);
  source->SetMinDistance(2);
  source->SetMaxDistance(32);
  auto level = [&](float d) {
    auto [l, r] = Measure({-d, 0, 0});
    return std::hypot(l, r);
  };
  const double atMin = level(2);
  ASSERT_GT(atMin, 0.1);
  EXPECT_NEAR(level(1) / atMin, 1.0, 0.01) << "inside the minimum distance: full level";
  struct Case {
    float distance;
    double gain;
  };
  for (Case c : {Case{4, 0.5}, Case{8, 0.25}, Case{16, 0.125}}) {
    SCOPED_TRACE(c.distance);
    EXPECT_NEAR(level(c.distance) / atMin, c.gain, 0.01 * c.gain);
    EXPECT_NEAR(source->RolloffGainAt(c.distance), c.gain, 1e-6);
  }
}

TEST_F(Spatial, StereoClipKeepsItsChannelsAndPansHardLeft) {
  // Left channel 500 Hz, right channel 1500 Hz: each is followed through the mix by its pitch.
  std::vector<float> data(static_cast<size_t>(kRate) * 2);
  for (int i = 0; i < kRate; ++i) {
    data[static_cast<size_t>(2 * i)] = 0.4f * static_cast<float>(std::sin(2 * M_PI * 500 * i / kRate));
    data[static_cast<size_t>(2 * i + 1)] = 0.4f * static_cast<float>(std::sin(2 * M_PI * 1500 * i / kRate));
  }
  source->Stop();
  AudioSource& stereo = MakeSource(AudioClip::Create("stereo", 2, kRate, std::move(data)), "stereo");
  stereo.SetLoop(true);
  stereo.Play();
  auto hear = [&](Vector3 pos, float blend) {
    stereo.SetSpatialBlend(blend);
    stereo.GetTransform().SetPosition(pos);
    auto out = FrameAndRender(9600);
    return std::array<double, 4>{ToneAmplitude(out, 0, 500, 960), ToneAmplitude(out, 1, 500, 960),
                                 ToneAmplitude(out, 0, 1500, 960), ToneAmplitude(out, 1, 1500, 960)};
  };
  // 2D: the clip's left channel on the left speaker only, its right on the right.
  auto flat = hear({0, 0, 5}, 0);
  EXPECT_NEAR(flat[0], 0.4, 0.01);
  EXPECT_LT(flat[1], 0.004);
  EXPECT_LT(flat[2], 0.004);
  EXPECT_NEAR(flat[3], 0.4, 0.01);
  // 3D, hard left of the listener: both of the clip's channels come from the left speaker.
  auto left = hear({-5, 0, 0}, 1);
  EXPECT_GT(left[0], 0.02);
  EXPECT_GT(left[2], 0.02);
  EXPECT_GT(left[0], 4 * left[1]);
  EXPECT_GT(left[2], 4 * left[3]);
  // Hard right mirrors it.
  auto right = hear({5, 0, 0}, 1);
  EXPECT_GT(right[1], 4 * right[0]);
  EXPECT_GT(right[3], 4 * right[2]);
}

TEST_F(Spatial, GainFollowsTheCustomRolloffCurve) {
  source->SetRolloffMode(AudioRolloffMode::Custom);
  source->SetCustomCurve(AudioCurveType::CustomRolloff, Rolloff());
  const Curve curve = Rolloff();
  auto [refL, refR] = Measure({-1, 0, 0});  // 0.05 of the way out
  const double reference = std::hypot(refL, refR) / curve.Evaluate(0.05f);
  for (float d : {2.0f, 5.0f, 8.0f, 14.0f, 20.0f, 30.0f}) {
    SCOPED_TRACE(d);
    auto [l, r] = Measure({-d, 0, 0});
    double expected = curve.Evaluate(std::min(d / 20.0f, 1.0f));
    EXPECT_NEAR(std::hypot(l, r) / reference, expected, 0.01 * expected + 1e-3);
  }
}

TEST_F(Spatial, SpatialBlendAndSpreadCentreTheImage) {
  source->SetSpatialBlend(0);
  auto [l, r] = Measure({-5, 0, 0});
  EXPECT_NEAR(l, r, 1e-6);
  EXPECT_GT(l, 0.3);  // 2D: no distance loss
  source->SetSpatialBlend(1);
  source->SetSpread(360);
  auto [ls, rs] = Measure({-5, 0, 0});
  EXPECT_NEAR(ls / rs, 1.0, 0.01);
  // A spatial-blend curve over distance: 2D near, 3D far.
  source->SetSpread(0);
  source->SetCustomCurve(AudioCurveType::SpatialBlend, Curve::Linear(0, 0, 0.5f, 1));
  auto [ln, rn] = Measure({-0.01f, 0, 0});
  EXPECT_NEAR(ln / rn, 1.0, 0.02);
  auto [lf, rf] = Measure({-12, 0, 0});
  EXPECT_GT(lf, 2 * rf);
  // A spread curve over distance: a point near, all around far away.
  source->SetCustomCurve(AudioCurveType::SpatialBlend, std::nullopt);
  source->SetCustomCurve(AudioCurveType::Spread, Curve::Linear(0, 0, 1, 1));
  auto [lp, rp] = Measure({-1, 0, 0});
  EXPECT_GT(lp, 2 * rp);
  auto [la, ra] = Measure({-20, 0, 0});
  EXPECT_NEAR(la / ra, 1.0, 0.01);
}

TEST_F(Spatial, ListenerFollowsItsParentOrAPin) {
  Object& head = scene.CreateObject("head");
  ear->GetObject().SetParent(&head, false);
  head.GetTransform().SetPosition({-10, 0, 0});
  // The source at -5 is now on the listener's right.
  auto [l, r] = Measure({-5, 0, 0});
  EXPECT_GT(r, 2 * l);
  Object& camera = scene.CreateObject("camera");
  camera.GetTransform().SetPosition({0, 0, 0});
  ear->PinTo(&camera);
  EXPECT_TRUE(ear->Pinned());
  auto [lp, rp] = Measure({-5, 0, 0});
  EXPECT_GT(lp, 2 * rp);
  // A pin whose object is destroyed falls back to the listener's own place.
  scene.DestroyImmediate(camera);
  auto [lb, rb] = Measure({-5, 0, 0});
  EXPECT_GT(rb, 2 * lb);
  ear->Unpin();
  EXPECT_FALSE(ear->Pinned());
}
