/*
 * Runs a motor sound as start, loop and end clips, handing each change to a CrossFadingSource.
 * Play queues the loop behind the start clip, and FrameTick counts down to the same Stop that
 * callers use. The clip set is chosen at each pick, so a changed secondMedium is heard from the
 * next pick on.
 */
#include "audio/ServoSound.h"

#include "audio/CrossFadingSource.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/scene/Engine.h"

ServoSound::ClipPtr ServoSound::Pick(const ClipSet& set, const char* what) {
  if (set.empty()) {
    engine::Log::Warning("ServoSound on " + GetObject().Name() + " has no " + what + " clips");
    return nullptr;
  }
  return set[static_cast<size_t>(random.Range(0, static_cast<int>(set.size())))];
}

void ServoSound::OnBuilt() {
  if (!source) source.Reset(GetObject().GetComponent<CrossFadingSource>());
}

void ServoSound::Play(float stopInSeconds) {
  isPlaying = true;
  stopIn = stopInSeconds;
  CrossFadingSource* s = source.Get();
  if (!s) return;
  ClipPtr start = Pick(Starts(), "start");
  ClipPtr loop = Pick(Loops(), "loop");
  if (start) {
    s->Play(start, volume, false);
    // A start clip of 1.5 s with crossfadeStart 0.2 brings the loop in after 1.3 s.
    if (loop) s->CrossFade(loop, volume, true, start->Length() - crossfadeStart, crossfadeStart);
  } else if (loop) {
    // Without a start clip the loop is the motor's sound from the first frame.
    s->Play(loop, volume, true);
  }
  // Puts the plain pitch back, dropping a factor left by an earlier SetPitch.
  s->SetPitch(pitch);
}

void ServoSound::Stop() {
  if (!isPlaying) return;
  // Cleared before the end clip is picked, so a second Stop does not play another one.
  isPlaying = false;
  CrossFadingSource* s = source.Get();
  if (!s) return;
  if (ClipPtr end = Pick(Ends(), "end")) {
    s->CrossFade(end, volume, false, 0, crossfadeEnd);
  } else {
    // No end clip: the loop must still stop with the motion.
    s->Stop();
  }
}

void ServoSound::CrossfadeLoop() {
  CrossFadingSource* s = source.Get();
  if (!s) return;
  if (ClipPtr loop = Pick(Loops(), "loop")) s->CrossFade(loop, volume, true, 0, 0.5f);
}

void ServoSound::SetPitch(float factor) {
  if (CrossFadingSource* s = source.Get()) s->SetPitch(pitch * factor);
}

void ServoSound::PLayOneShot(ClipPtr clip) {
  if (CrossFadingSource* s = source.Get()) s->PlayOneShot(std::move(clip), volume);
}

void ServoSound::FrameTick() {
  // With 0.05 s left and frames of 0.02 s, the third frame stops the sound.
  if (!isPlaying || stopIn <= 0) return;
  stopIn -= engine::Engine::HasInstance() ? engine::Engine::Instance().DeltaTime() : 0.0f;
  if (stopIn <= 0) Stop();
}
