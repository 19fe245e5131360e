#pragma once
// The figure's sounds: the grab one-shot of either hand, and the underwater loop and bubble
// emitters the head uses. On its first frame it subscribes to both hand sensors' grab callback;
// each grab plays the grab sound once at that hand with a level drawn from 0.5..1.5 and a pitch
// from 0.95..1.05. On the host (or while a replay records) each grab is also raised as an event
// of the player's network identity, one bit: the right hand (1) or the left (0); receivers play
// it from the event. Main thread only.
#include <cstdint>
#include <vector>

#include "character/IHeadSounds.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

class Sound2;
class CollisionSensor;
class Ragdoll;
namespace Multiplayer {
class NetIdentity;
class NetStream;
}  // namespace Multiplayer

class FloppetAudio : public engine::Component, public IHeadSounds {
 public:
  static constexpr float kGrabVolumeMin = 0.5f, kGrabVolumeMax = 1.5f;
  static constexpr float kGrabPitchMin = 0.95f, kGrabPitchMax = 1.05f;

  engine::Ref<Sound2> grab;
  engine::Ref<Sound2> underwater;
  engine::Ref<Sound2> underwaterBubble;

  /// The grab event's id on `identity` (0: no identity among the figure's parents).
  uint32_t evtGrab = 0;
  engine::Ref<Multiplayer::NetIdentity> identity;

  /// Plays the grab sound of a hand at `position` (the hand's position).
  void PlayGrab(const engine::Vector3& position);
  /// A hand grabbed: the sound, and on the host or while recording the event.
  void OnGrab(bool rightHand);
  /// The event's handler: reads the hand and plays its grab sound.
  void OnGrabEvent(Multiplayer::NetStream& stream);

  /// Gives the figure's head, trunk and hands a collision-sound sensor and each foot a footstep
  /// sensor where they have none, and names their materials by their surface where the figure
  /// template left them nameless (a nameless material has no surface and would never sound).
  static void EnsureCollisionSensors(Ragdoll& ragdoll);
  /// The figure's sensors, in hierarchy order, numbered 0, -1, -2, ...: below every sensor
  /// numbered at its creation, so a figure's part always reports a contact with a level body.
  void RenumberCollisionSensors();

  /// Makes the emitters it lacks as children bound to the samples "grab", "underwater" and
  /// "bubbles" (a figure template without its own sound objects still sounds).
  void EnsureEmitters();

  // The head's sounds, on the underwater and bubble emitters (nothing without them).
  bool UnderwaterPlaying() override;
  void PlayUnderwater() override;
  void StopUnderwater() override;
  void SwitchUnderwater(char16_t choice) override;
  void PlayBubble(const engine::Vector3& position, float volume, float pitch) override;

  void OnFirstFrame() override;
  void OnDestroyed() override;

 private:
  void Subscribe(CollisionSensor* hand, bool rightHand);
  engine::Vector3 HandPosition(bool rightHand) const;
  engine::Ref<CollisionSensor> left_, right_;
  struct Subscription {
    engine::Ref<CollisionSensor> sensor;
    uint64_t token;
  };
  std::vector<Subscription> subscriptions_;
};
