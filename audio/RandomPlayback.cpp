/*
 * Drives the emitter from one endless coroutine, which looks it up again each round and ends once
 * the object has none.
 */
#include "audio/RandomPlayback.h"

#include "audio/Sound2.h"
#include "engine/math/Random.h"

void RandomPlayback::OnFirstFrame() { StartRoutine(Run()); }

engine::Routine RandomPlayback::Run() {
  auto& rng = engine::Random::Shared();
  co_await engine::Seconds(rng.Range(0.0f, maxDelay));
  for (;;) {
    Sound2* sound = GetObject().GetComponent<Sound2>();
    if (!sound) co_return;
    if (sound->isPlaying()) {
      // Yielding here keeps the loop from spinning within a single frame while the sound plays.
      co_await engine::NextFrame();
      continue;
    }
    sound->Play(false);
    co_await engine::Seconds(rng.Range(minDelay, maxDelay));
  }
}
