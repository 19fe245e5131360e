/*
 * Process blends the clamped input into each enabled setting and pushes it to one target: the
 * Sound2 if its reference resolves, otherwise the engine source.
 */
#include "levelkit/SoundControlNode.h"

#include <algorithm>

#include "audio/Sound2.h"
#include "engine/audio/AudioSource.h"

namespace FloppetAPI {

namespace {

// Only v is clamped, so from may be the larger end: from 22000 to 1000, v = 0.5 gives 11500 and v
// = 3 gives 1000.
float Blend(float from, float to, float v) { return from + (to - from) * std::clamp(v, 0.0f, 1.0f); }

}  // namespace

void SoundControlNode::OnBuilt() {
  if (!sound) sound.Reset(GetObject().GetComponent<Sound2>());
  if (!scenicSound) scenicSound.Reset(GetObject().GetComponentInChildren<engine::AudioSource>(true));
}

void SoundControlNode::Process() {
  Node::Process();
  const float v = input.value;
  if (Sound2* s = sound.Get()) {
    if (affectVolume) s->SetVolume(Blend(volumeMin, volumeMax, v));
    if (affectLowPassFilter) s->SetLowPass(Blend(lowPassMin, lowPassMax, v));
    if (affectPitch) s->SetPitch(Blend(pitchMin, pitchMax, v));
    return;
  }
  engine::AudioSource* source = scenicSound.Get();
  if (!source) return;
  if (affectVolume) source->SetVolume(Blend(volumeMin, volumeMax, v));
  if (affectLowPassFilter) Sound2::SetLowPass(source, Blend(lowPassMin, lowPassMax, v));
  if (affectPitch) source->SetPitch(Blend(pitchMin, pitchMax, v));
}

}  // namespace FloppetAPI
