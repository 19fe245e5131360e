/*
 * Plays random clips from a bank at matched loudness, using each clip's measured RMS. Activation
 * checks the bank and derives volumeAdjust, where 0 marks a refused bank that CanPlay then turns
 * away. PlayRMS scales the requested loudness to a level, asks CanPlay, and records the started
 * voice for later calls. Those records are two parallel lists, end time and level, which must grow
 * and shrink together.
 */
#include "audio/SampleLibrary.h"

#include <algorithm>

#include "audio/AudioRouting.h"
#include "audio/AudioUtils.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/math/Random.h"
#include "engine/scene/Engine.h"

namespace {
float GameTime() { return engine::Engine::HasInstance() ? static_cast<float>(engine::Engine::Instance().Time()) : 0.0f; }
float Draw(float lo, float hi) { return lo == hi ? lo : engine::Random::Shared().Range(lo, hi); }
}  // namespace

void SampleLibrary::OnActivated() {
  compressorTreshold = AudioUtils::DBToValue(compressorTresholdDB, -120);
  const bool shortList = clipsRms.size() < clips.size();
  // Written as !(r > 0) so that NaN is refused along with zero and negative values; these numbers
  // are used as divisors.
  const bool silentEntry = std::any_of(clipsRms.begin(), clipsRms.end(), [](float r) { return !(r > 0); });
  if (clipsRms.empty() || shortList || silentEntry) {
    if (!clips.empty() || !clipsRms.empty())
      engine::Log::Error("[Audio] impact bank refused: every clip needs a loudness above 0 (" +
                             std::to_string(clips.size()) + " clips, " + std::to_string(clipsRms.size()) + " values)",
                         GetObject().Name());
    volumeAdjust = 0;
    return;
  }
  volumeAdjust = AudioUtils::DBToValue(levelDB, -120) / clipsRms[0];
}

bool SampleLibrary::CanPlay(float level) {
  if (level < 0.001f || volumeAdjust == 0) return false;
  const float t = GameTime();
  bool loudest = true;
  // Running backwards keeps the remaining indices valid while finished voices are erased from both
  // lists.
  for (size_t i = polyphonyBlockUntil.size(); i-- > 0;) {
    if (polyphonyBlockUntil[i] <= t) {
      polyphonyBlockUntil.erase(polyphonyBlockUntil.begin() + static_cast<std::ptrdiff_t>(i));
      playingLoudness.erase(playingLoudness.begin() + static_cast<std::ptrdiff_t>(i));
    } else if (playingLoudness[i] > level) {
      loudest = false;
    }
  }
  // A hit that no running voice exceeds skips both the block time and the voice limit; an equal
  // level counts, and so does an empty list.
  if (dontBlockLouder && loudest) return true;
  if (t < blockUntil) return false;
  return static_cast<int>(polyphonyBlockUntil.size()) < maxVoices;
}

bool SampleLibrary::PlayRMS(AudioChannel channel, const engine::Vector3& position, float loudness, float pitch) {
  const float level = volumeAdjust * loudness * Draw(rndVolumeMin, rndVolumeMax);
  if (!CanPlay(level)) return false;
  const float factor = Draw(rndPitchMin, rndPitchMax);
  if (clips.empty()) return false;
  const size_t index = static_cast<size_t>(engine::Random::Shared().Range(0, static_cast<int>(clips.size())));
  engine::AudioSource* source = AudioSourcePool::Allocate(poolId, nullptr, position);
  if (!source) return false;
  source->SetPitch(factor * pitch);
  source->SetOutputGroup(AudioRouting::GetChannel(channel));
  source->SetVolume(1);
  // Dividing by the clip's own RMS evens out the bank: at level 1, clips of RMS 0.5 and 0.25 get
  // gains of 2 and 4.
  source->PlayOneShot(clips[index], level / clipsRms[index]);
  const float t = GameTime();
  // Taking the maximum means a new hit can extend the block but never shorten it.
  if (blockTime > 0) blockUntil = std::max(blockUntil, t + blockTime);
  if (maxVoices > 0) {
    // A null clip is recorded with length 0, so the next CanPlay that reaches the loop drops it.
    polyphonyBlockUntil.push_back(t + (clips[index] ? clips[index]->Length() : 0.0f));
    playingLoudness.push_back(level);
  }
  return true;
}
