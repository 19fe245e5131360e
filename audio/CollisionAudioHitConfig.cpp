/*
 * Turns a contact's impulse and speed into a level and pitch, sends them where needed, then plays
 * a sample. The sent level is taken before distance compression and levelDB, which
 * PlayWithKnownEmit applies on each peer for its own listener.
 */
#include "audio/CollisionAudioHitConfig.h"

#include <algorithm>

#include "audio/AudioUtils.h"
#include "audio/CollisionAudioEngine.h"
#include "audio/CollisionAudioSensor.h"
#include "audio/Listener.h"
#include "audio/SampleLibrary.h"
#include "engine/math/Mathf.h"
#include "multiplayer/NetGame.h"
#include "multiplayer/NetReplaySeam.h"

float CollisionAudioHitConfig::Emit(float impulse, float velocity, float volume, float unitImpulse,
                                    float unitVelocity) const {
  float i = impulse / unitImpulse;
  // Only the part above one unit is divided: with unitImpulse 100 and impulseComp 10, an impulse
  // of 600 gives 6, then 5 / 10 + 1 = 1.5.
  if (i > 1) i = (i - 1) / impulseComp + 1;
  float v = velocity / unitVelocity;
  if (v > 1) v = (v - 1) / velocityComp + 1;
  return i * v * volume;
}

float CollisionAudioHitConfig::PitchAt(float velocity) const {
  return engine::Mathf::Lerp(pitch0, pitch1, engine::Mathf::InverseLerp(pitch0velocity, pitch1velocity, velocity));
}

bool CollisionAudioHitConfig::Play(CollisionAudioSensor* sensor, AudioChannel channel, const engine::Vector3& pos,
                                   float impulse, float velocity, float volume, float pitch) {
  const CollisionAudioEngine* e = CollisionAudioEngine::instance.Get();
  const float emit = Emit(impulse, velocity, volume, e ? e->unitImpulse : 100, e ? e->unitVelocity : 5);
  const float outPitch = PitchAt(velocity) * pitch;
  // Sending comes before playing, so a host without a listener still broadcasts.
  if (sensor && (Multiplayer::NetGame::isServer || Multiplayer::NetReplaySeam::isRecording))
    sensor->BroadcastCollisionAudio(*this, channel, pos, emit, outPitch);
  return PlayWithKnownEmit(channel, pos, emit, outPitch);
}

float CollisionAudioHitConfig::CompressorGain(float emit, float distance) const {
  // The threshold grows with distance beyond 2, so far sounds are squeezed less: at 8 it is four
  // times as high. With compRatio 4, a level 12 dB over the threshold is cut by 9 dB and ends 3 dB
  // over.
  const float t = AudioUtils::DBToValue(compTresholdDB, -120) * (distance < 2 ? 1 : distance / 2);
  if (emit <= t) return 1;
  return AudioUtils::DBToValue((AudioUtils::ValueToDB(t) - AudioUtils::ValueToDB(emit)) * (1 - 1 / compRatio), -120);
}

bool CollisionAudioHitConfig::PlayWithKnownEmit(AudioChannel channel, const engine::Vector3& pos, float emit,
                                                float pitch) {
  Listener* listener = Listener::instance.Get();
  SampleLibrary* lib = sampleLib.Get();
  if (!listener || !lib) return false;
  const float d = (pos - listener->GetTransform().Position()).Magnitude();
  const float g = CompressorGain(emit, d);
  return lib->PlayRMS(channel, pos, g * emit * AudioUtils::DBToValue(levelDB, -120), pitch);
}
