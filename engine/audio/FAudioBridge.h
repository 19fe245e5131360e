#pragma once
// Internal to engine/audio: the FAudio-side state behind the engine, the mixer and its groups.
// The public headers only name these records; nothing outside this folder includes this file.
#include <FAudio.h>

#include <atomic>

namespace engine::detail {

/// The FAudio instance and its mastering voice, and the mixer function FAudio hands to our
/// engine procedure (the way Render() runs the mixer one block at a time offline).
struct EngineImpl {
  FAudio* audio = nullptr;
  FAudioMasteringVoice* master = nullptr;
  std::atomic<void (*)(FAudio*, float*)> defaultProc{nullptr};
};

/// A mixer group's submix voice and the low-pass effect on it (owned by the voice).
struct MixerGroupImpl {
  FAudioSubmixVoice* voice = nullptr;
  void* filter = nullptr;
};

/// The reverb send: a submix voice with our reverb effect (owned by the voice).
struct MixerImpl {
  FAudioSubmixVoice* reverbVoice = nullptr;
  void* reverbEffect = nullptr;
};

}  // namespace engine::detail
