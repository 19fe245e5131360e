// The effect nodes: glowing materials (unclamped), light intensity, particle streams that keep
// their fractions, pitch and volume on an emitter (heard through an offline mix) or a plain
// source, objects switched on and off, an animation played on a rising edge, and scene-bound
// events that fire once until a reset.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "audio/AudioRouting.h"
#include "audio/AudioTypes.h"
#include "audio/Sound2.h"
#include "audio/SoundSourcePool.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Animator.h"
#include "engine/scene/SceneFile.h"
#include "levelkit/LerpNodes.h"
#include "tests/audio/AudioFixture.h"
#include "tests/levelkit/LevelKitFixture.h"
#include "tests/levelkit/OfflineAudio.h"

using namespace FloppetAPI;
using namespace levelkit_test;

namespace {

// The tests put a node next to the component it drives, activate it so that it finds that
// component, and then feed it values through Apply. The result is read from the driven component,
// not from the node.
class EffectNodesTest : public LevelKitFixture {
 protected:
  // Writes the input and runs Process in the same call, so the effect can be checked at once
  // without an engine frame.
  template <typename T>
  T& Apply(T& node, float v) {
    node.input.value = v;
    node.Process();
    return node;
  }
};

TEST_F(EffectNodesTest, EmissionBlendsUnclampedOnTheRenderersOwnMaterial) {
  auto shared = engine::Material::Make("Standard", "Lamp glass");
  auto& lamp = Make<LerpEmission>("lamp");
  auto& renderer = lamp.GetObject().AddComponent<engine::MeshRenderer>();
  renderer.SetSharedMaterial(shared);
  // The renderer has to be on the object by now, because the node looks it up when it is
  // activated.
  Activate(lamp);
  ASSERT_EQ(lamp.meshRenderer.Get(), &renderer);
  struct Case {
    float input;
    engine::Color expected;
  };
  // From black at 0 to white at 1, carried on past the end: an input of 2 gives 0 + 2 * (1 - 0) =
  // 2 in each colour channel. Alpha stays 1 because it is 1 at both ends.
  const Case cases[] = {{0, {0, 0, 0, 1}}, {0.5f, {0.5f, 0.5f, 0.5f, 1}}, {1, {1, 1, 1, 1}}, {2, {2, 2, 2, 1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    Apply(lamp, c.input);
    // Fetched from the renderer again, as it no longer holds the material that was handed to it.
    const auto m = renderer.SharedMaterial();
    EXPECT_TRUE(m->IsKeywordEnabled("_EMISSION"));
    EXPECT_EQ(m->EmissionColor(), c.expected);
  }
  EXPECT_NE(renderer.SharedMaterial(), shared) << "the renderer's own copy glows";
  EXPECT_EQ(shared->EmissionColor(), engine::Color::black()) << "other lamps sharing the glass stay dark";
  Apply(Make<LerpEmission>("bare"), 1);  // no renderer: nothing happens
}

TEST_F(EffectNodesTest, LightIntensityIsClampedToTheRange) {
  auto& node = Make<LerpLightIntensity>("light");
  auto& light = node.GetObject().AddComponent<engine::Light>();
  node.from = 2;
  node.to = 6;
  Activate(node);
  // 0.25 gives 2 + 0.25 * 4 = 3. Unclamped, the last two inputs would give 14 and -2.
  const float cases[][2] = {{0, 2}, {0.25f, 3}, {1, 6}, {3, 6}, {-1, 2}};
  for (const auto& c : cases) {
    Apply(node, c[0]);
    EXPECT_FLOAT_EQ(light.Intensity(), c[1]) << c[0];
  }
}

// Counts the particles a node emits. The particle system's own emission is switched off, so
// whatever is counted comes from the node.
class ParticleNodeTest : public EffectNodesTest {
 protected:
  LerpParticles& Stream(float rateOn) {
    auto& node = Make<LerpParticles>("sparks");
    auto& ps = node.GetObject().AddComponent<engine::ParticleSystem>();
    // Far above the highest count expected here, so the cap cannot hide surplus particles.
    ps.SetMaxParticles(100000);
    ps.SetLooping(false);
    ps.SetEmissionRate(0);
    node.rateOn = rateOn;
    Activate(node);
    // Drops whatever activation may have started, so that the counts begin at zero.
    ps.Stop();
    ps.Clear();
    return node;
  }
  static int Count(LerpParticles& n) { return n.particles->ParticleCount(); }
  // Ticks the node alone; the engine does not advance, so particles do not age away between the
  // frames.
  static void Frames(LerpParticles& n, int frames) {
    for (int i = 0; i < frames; ++i) n.FrameTick();
  }
};

TEST_F(ParticleNodeTest, EmitsTheRateWithoutLosingFractions) {
  struct Case {
    float rateOn, input;
    int frames;         // of 0.25 s
    int low, high;      // particles expected (the last fraction may fall either side)
  };
  // At 100 a second a frame of 0.25 s yields 25, so 4 frames give 100; at half the rate 12.5 a
  // frame over 8 frames gives 100 as well.
  const Case cases[] = {
      {100, 1, 4, 99, 100},     // 100 a second
      {100, 0.5f, 8, 99, 100},  // half the rate
      {6, 1, 16, 23, 24},       // 1.5 a frame: dropping fractions would give 16
      {100, 0, 8, 0, 0},        // rateOff 0: nothing
      {-50, 1, 8, 0, 0},        // a negative rate emits nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rateOn << " at " << c.input);
    // A new stream for every case, so neither particles nor a left-over fraction carry over.
    LerpParticles& n = Stream(c.rateOn);
    Apply(n, c.input);
    Frames(n, c.frames);
    EXPECT_GE(Count(n), c.low);
    EXPECT_LE(Count(n), c.high);
  }
}

TEST_F(ParticleNodeTest, ColoursBlendThePairsAtTheValue) {
  LerpParticles& n = Stream(100);
  n.colorOff1 = {0, 0, 0, 1};
  n.colorOff2 = {0, 0, 0, 1};
  n.colorOn1 = {1, 0, 0, 1};
  n.colorOn2 = {0, 0, 1, 1};
  Apply(n, 0.5f);
  // Halfway the rate is 50 a second, which makes 12.5 a frame and about 25 in two frames, hence
  // the bound of 20 below.
  Frames(n, 2);
  ASSERT_GT(Count(n), 20);
  float minRed = 1, maxRed = 0;
  // A mix of t gives red 0.5 * (1 - t) and blue 0.5 * t, so their sum is 0.5 whatever t is. The
  // tolerance leaves room for rounding in both channels.
  for (const engine::Particle& p : n.particles->Particles()) {
    // Halfway: c1 = (0.5, 0, 0), c2 = (0, 0, 0.5); each particle lies on the line between them.
    EXPECT_NEAR(p.color.r + p.color.b, 0.5f, 2.5f / 255);
    EXPECT_EQ(p.color.g, 0);
    minRed = std::min(minRed, p.color.r);
    maxRed = std::max(maxRed, p.color.r);
  }
  // Red can lie anywhere from 0 to 0.5, so finding it both below 0.2 and above 0.3 rules out a
  // fixed mix.
  EXPECT_LT(minRed, 0.2f) << "the mix is random along the pair";
  EXPECT_GT(maxRed, 0.3f);
}

// Off the halfway point the blend has a direction: with both pairs the same, every particle is
// that pair's colour at the value, whatever the random mix, from the off colour at 0 to the on
// colour at 1, the value held to 0..1.
TEST_F(ParticleNodeTest, EachPairGoesFromItsOffColourToItsOnColour) {
  const engine::Color off{0, 0, 1, 1}, on{1, 0, 0, 1};
  // Red equals the input held to 0..1, and blue is the remainder: 0.25 gives (0.25, 0, 0.75).
  const struct {
    float input, red;
  } cases[] = {{0, 0}, {0.25f, 0.25f}, {0.8f, 0.8f}, {1, 1}, {1.5f, 1}, {-1, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    LerpParticles& n = Stream(100);
    // With the off rate at 0, inputs of 0 and -1 would emit nothing and leave no colours to check.
    n.rateOff = 100;  // a stream at every value
    n.colorOff1 = n.colorOff2 = off;
    n.colorOn1 = n.colorOn2 = on;
    Apply(n, c.input);
    Frames(n, 1);
    // One frame at 100 a second emits about 25. The guard keeps the loop below from passing on an
    // empty stream.
    ASSERT_GT(Count(n), 10);
    for (const engine::Particle& p : n.particles->Particles()) {
      EXPECT_NEAR(p.color.r, c.red, 1.0f / 255);
      EXPECT_NEAR(p.color.b, 1 - c.red, 1.0f / 255);
      EXPECT_EQ(p.color.g, 0);
    }
  }
}

// Sets up the game's audio on an offline mix, so a test can measure how loud a level comes out as
// well as read the value the node wrote.
class SoundLerpTest : public EffectNodesTest {
 protected:
  void SetUp() override {
    EffectNodesTest::SetUp();
    BuildGameAudio(engine, audio);
  }
  /// A looping tone emitter on a new inactive object.
  Sound2& Emitter(const std::string& name) {
    engine::Object& o = engine.CreateObject(name);
    // Left inactive so that a test can add its node and set the range before both are activated
    // together.
    o.SetActive(false);
    Sound2& s = o.AddComponent<Sound2>();
    auto sample = std::make_shared<SoundLibrary::SerializedSample>();
    sample->name = name;
    sample->AddClip("Test/" + name + ".wav", name, nullptr, audiotest::Tone(name, 400, 2.0f));
    // The clip is generated in memory and the sample is marked as loaded by hand, so there is no
    // file to wait for.
    sample->loaded = true;
    s.SetSample(sample);
    return s;
  }
  /// The loudest sample of the mix after the emitter's frames took up the level.
  float Peak() {
    // Five frames of 0.02 s let the emitter pass the new level on before the block is rendered.
    for (int i = 0; i < 5; ++i) engine.Frame(0.02f);
    float peak = 0;
    // Absolute values, so that a negative swing counts as much as a positive one.
    for (float x : audio.Audio().Render(2048)) peak = std::max(peak, std::fabs(x));
    return peak;
  }
  // Declared in this derived fixture, so it is destroyed before the inherited engine it points to.
  engine::AudioSystem audio{OfflineAudioOptions(), &engine};
};

TEST_F(SoundLerpTest, VolumeBlendsInAmplitudeFromSilenceHeardInTheMix) {
  Sound2& hum = Emitter("hum");
  auto& node = hum.GetObject().AddComponent<LerpVolume>();
  node.from = -120;
  node.to = 0;
  Activate(node);
  ASSERT_EQ(node.sound.Get(), &hum);
  engine.Frame(0.02f);
  hum.Play(true);
  for (int i = 0; i < 20; ++i) engine.Frame(0.02f);  // past any fade-in
  Apply(node, 1);
  // This first block is thrown away, as it may still hold sound at the previous level; the next
  // call measures the settled one.
  Peak();
  const float full = Peak();
  ASSERT_GT(full, 0.05f) << "the tone is heard";
  // The blend runs on amplitudes: halfway between 0 and 1 is 0.5. Blending the decibels instead
  // would give -60 dB, an amplitude of 0.001.
  Apply(node, 0.5f);
  EXPECT_FLOAT_EQ(hum.rtVolume, 0.5f);
  Peak();
  EXPECT_NEAR(Peak() / full, 0.5f, 0.02f) << "half the amplitude";
  Apply(node, 0);
  // By the formula -120 dB would be 10^-6; the node is expected to give exactly 0.
  EXPECT_EQ(hum.rtVolume, 0) << "-120 dB is silence";
  Peak();
  EXPECT_LT(Peak(), 1e-4f);
}

TEST_F(SoundLerpTest, PitchInCentsOnTheEmitterElseOnAPlainSource) {
  Sound2& hum = Emitter("pitched");
  auto& onEmitter = hum.GetObject().AddComponent<LerpPitch>();
  onEmitter.from = -1200;
  onEmitter.to = 1200;
  Activate(onEmitter);
  // The ends become ratios before they are blended: -1200 cents is 0.5 and 1200 is 2, so halfway
  // gives 1.25, where blending the cents would give 1. An input of 4 is held to the upper end.
  const float cases[][2] = {{0, 0.5f}, {1, 2}, {0.5f, 1.25f}, {4, 2}};
  for (const auto& c : cases) {
    Apply(onEmitter, c[0]);
    EXPECT_FLOAT_EQ(hum.rtPitch, c[1]) << c[0];
  }
  // An object with no emitter, so the node has to fall back to the engine's source.
  auto& plain = Make<LerpPitch>("plain");
  auto& source = plain.GetObject().AddComponent<engine::AudioSource>();
  plain.to = 1200;
  Activate(plain);
  Apply(plain, 1);
  EXPECT_FLOAT_EQ(source.Pitch(), 2);
  auto& vol = Make<LerpVolume>("plainVolume");
  auto& source2 = vol.GetObject().AddComponent<engine::AudioSource>();
  // 10^(-6.0206 / 20) is 0.5, and an input of 0 picks this end of the range.
  vol.from = -6.0206f;
  Activate(vol);
  Apply(vol, 0);
  EXPECT_NEAR(source2.Volume(), 0.5f, 1e-4f);
}

TEST_F(SoundLerpTest, AudioSourceVolumeTakesTheInputItselfAndStartsTheSource) {
  auto& node = Make<LerpVolumeAudioSource>("radio");
  auto& source = node.GetObject().AddComponent<engine::AudioSource>();
  source.SetClip(audiotest::Tone("radio", 300, 1.0f));
  node.from = 0.2f;
  node.to = 0.4f;  // kept but not applied, as levels were tuned
  Activate(node);
  ASSERT_EQ(node.sound.Get(), &source);
  EXPECT_FALSE(source.IsPlaying());
  // Blending from 0.2 to 0.4 would give 0.34 here; the source takes 0.7. It was silent after
  // activation, so this call is what starts it.
  Apply(node, 0.7f);
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_FLOAT_EQ(source.Volume(), 0.7f);
}

TEST_F(EffectNodesTest, SetActiveFollowsTheMagnitudeOfTheInput) {
  auto& node = Make<SignalSetActive>("switch");
  engine::Object& target = engine.CreateObject("target");
  node.target.Reset(&target);
  Activate(node);
  // The switch point of 0.5 counts as on, and the sign is ignored: -0.6 switches the target on,
  // while -0.49 leaves it off.
  const float cases[][2] = {{0.4f, 0}, {0.5f, 1}, {-0.6f, 1}, {-0.49f, 0}};
  for (const auto& c : cases) {
    Apply(node, c[0]);
    EXPECT_EQ(target.ActiveSelf(), c[1] != 0) << c[0];
  }
}

TEST_F(EffectNodesTest, AnimationPlaysOnceOnEachRise) {
  auto& node = Make<SignalPlayAnimation>("hatch");
  auto& anim = node.GetObject().AddComponent<engine::Animator>();
  // The state lifts the object from y = 0 to y = 1, so the height tells whether it was started
  // again: 1 means left at its end, 0 means back at its start.
  anim.keys = {{"Open", 0, {0, 0, 0}, {0, 0, 0}}, {"Open", 1, {0, 1, 0}, {0, 0, 0}}};
  node.animationName = "Open";
  Activate(node);
  Apply(node, 1);
  EXPECT_EQ(anim.CurrentState(), "Open");
  anim.Sample("Open", 1);  // as if it played to the end
  Apply(node, 0.8f);       // still on: no second start
  EXPECT_NEAR(node.GetTransform().LocalPosition().y, 1, 1e-5f);
  Apply(node, 0);
  EXPECT_NEAR(node.GetTransform().LocalPosition().y, 1, 1e-5f) << "switching off plays nothing";
  // A negative input counts as on by its magnitude, and the 0 before it is what makes this a rise.
  Apply(node, -1);
  EXPECT_NEAR(node.GetTransform().LocalPosition().y, 0, 1e-5f) << "a new rise starts it again";
}

/// The target of the scene-bound callbacks.
struct Counter : engine::Component {
  int triggers = 0, resets = 0;
  void Trigger() { ++triggers; }
  void Reset() { ++resets; }
};

TEST_F(EffectNodesTest, ScenicEventFiresOnRisesAndOnceUntilReset) {
  // The event entries below name the type and its methods as text, so these have to be registered
  // before an event can call them.
  engine::TypeRegistry::Instance()
      .Register<Counter>("Test::Counter")
      .Method("Trigger", &Counter::Trigger)
      .Method("Reset", &Counter::Reset);
  for (bool once : {false, true}) {
    SCOPED_TRACE(once ? "only once" : "every rise");
    auto& node = Make<SignalScenicEvent>("event");
    auto& counter = engine.CreateObject("counter").AddComponent<Counter>();
    node.onlyTriggerOnce = once;
    node.triggerEvent.entries.push_back({engine::Ref<engine::Object>(&counter.GetObject()), "Test::Counter", "Trigger", {}});
    node.resetEvent.entries.push_back({engine::Ref<engine::Object>(&counter.GetObject()), "Test::Counter", "Reset", {}});
    Activate(node);
    // 0.5 is the first rise, 0.9 is still on, 0 switches off and 1 is the second rise: two
    // triggers, or one if the event fires once only.
    for (float v : {0.2f, 0.5f, 0.9f, 0.0f, 1.0f}) Apply(node, v);
    EXPECT_EQ(counter.triggers, once ? 1 : 2);
    // The once-only node stopped recording at 0.5, the value that fired it; the other one went on
    // to the last input, 1.
    EXPECT_FLOAT_EQ(node.prevInput, once ? 0.5f : 1.0f) << "a spent once-only event stops listening";
    node.ResetState(0);
    EXPECT_EQ(counter.resets, 1);
    EXPECT_EQ(node.prevInput, 0);
    // For the repeating event the input was already 1 before the reset, so this counts as a rise
    // because the reset set prevInput back to 0.
    Apply(node, 1);
    EXPECT_EQ(counter.triggers, once ? 2 : 3) << "a reset arms it again";
  }
}

}  // namespace
