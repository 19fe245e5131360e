// A sound test scene: a listener, a looping synthesised chord that circles it in 3D through the
// "FX" group, and a blip one-shot each second. Plays on the sound device when one exists.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/scene/Engine.h"

using namespace engine;

namespace {

// Fills two seconds of mono sound: at 48000 Hz the vector holds 96000 samples.
std::shared_ptr<AudioClip> Chord(int rate) {
  std::vector<float> d(static_cast<size_t>(rate * 2));
  const double notes[] = {220.0, 277.18, 329.63};
  for (size_t i = 0; i < d.size(); ++i) {
    double t = double(i) / rate, v = 0;
    for (double f : notes) v += std::sin(2 * M_PI * f * t);
    // Three sines of height 1 sum to at most 3, so the samples stay within 0.45 either side of
    // zero.
    d[i] = static_cast<float>(0.15 * v);
  }
  return AudioClip::Create("chord", 1, rate, std::move(d));
}

std::shared_ptr<AudioClip> Blip(int rate) {
  std::vector<float> d(static_cast<size_t>(rate / 5));
  double phase = 0;
  for (size_t i = 0; i < d.size(); ++i) {
    double t = double(i) / rate;
    // The pitch falls from 1200 Hz to 600 Hz over the 0.2 s. Adding up the phase sample by sample
    // follows that pitch exactly; the sine of 2 * pi * pitch * t would fall twice as fast and
    // reach 0 Hz at the end.
    phase += 2 * M_PI * (1200 - 3000 * t) / rate;
    // The decay is down to exp(-2.4), about 0.09, at the last sample, so the blip fades out and
    // does not end in a hard cut.
    d[i] = static_cast<float>(0.4 * std::sin(phase) * std::exp(-12 * t));
  }
  return AudioClip::Create("blip", 1, rate, std::move(d));
}

}  // namespace

int main(int argc, char** argv) {
  float seconds = 4;
  // Ending one short of argc keeps argv[i + 1] a real argument; a trailing --seconds with no value
  // is ignored.
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--seconds") == 0) seconds = std::stof(argv[i + 1]);
  Log::SetEcho(true);
  Engine scene;
  AudioSystem audio(AudioEngineOptions{}, &scene);
  AudioMixer& mixer = audio.Audio().Mixer();
  mixer.BuildDefaultLayout();
  mixer.SetFloat("FXVolume", -3);

  scene.CreateObject("listener").AddComponent<AudioListener>();
  Object& emitter = scene.CreateObject("emitter");
  auto& source = emitter.AddComponent<AudioSource>();
  source.SetClip(Chord(audio.Audio().SampleRate()));
  source.SetLoop(true);
  source.SetSpatialBlend(1);
  source.SetMaxDistance(30);
  source.SetOutputGroup(mixer.FindGroup("Effects"));
  source.Play();
  auto blip = Blip(audio.Audio().SampleRate());

  std::printf("audio-demo: %d Hz, %d frames per block, playing %.1f s\n", audio.Audio().SampleRate(),
              audio.Audio().BlockFrames(), seconds);
  const float dt = 1.0f / 60;
  float t = 0, nextBlip = 0;
  while (t < seconds) {
    // At 1.5 radians per second a turn takes about 4.2 s, so the default run of 4 s ends just
    // short of a full circle.
    emitter.GetTransform().SetPosition({4 * std::cos(t * 1.5f), 0, 4 * std::sin(t * 1.5f)});
    if (t >= nextBlip) {
      source.PlayOneShot(blip, 1.0f, 1.0f + 0.25f * std::sin(t));
      // Counting on from the planned time, not from t, keeps the lateness of one blip from
      // delaying the next ones.
      nextBlip += 1;
    }
    scene.Frame(dt);
    // t advances by fixed steps, not by the wall clock; the sleep only paces the loop to roughly
    // real time.
    std::this_thread::sleep_for(std::chrono::milliseconds(16));
    t += dt;
  }
  source.Stop();
  std::printf("audio-demo: mixed %.2f s of sound\n", audio.Audio().DspTime());
  return 0;
}
