#pragma once
// The figure's sounds: the grab one-shot of either hand, and the underwater loop and bubble
// emitters the head uses. On its first frame it subscribes to both hand sensors' grab callback;
// each grab plays the grab sound once at that hand with a level drawn from 0.5..1.5 and a pitch
// from 0.95..1.05. Main thread only.
#include <cstdint>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

class Sound2;
class CollisionSensor;

class FloppetAudio : public engine::Component {
 public:
  static constexpr float kGrabVolumeMin = 0.5f, kGrabVolumeMax = 1.5f;
  static constexpr float kGrabPitchMin = 0.95f, kGrabPitchMax = 1.05f;

  engine::Ref<Sound2> grab;
  engine::Ref<Sound2> underwater;
  engine::Ref<Sound2> underwaterBubble;

  /// Plays the grab sound of a hand at `position` (the hand's position).
  void PlayGrab(const engine::Vector3& position);

  /// Makes the emitters it lacks as children bound to the samples "grab", "underwater" and
  /// "bubbles" (a figure template without its own sound objects still sounds).
  void EnsureEmitters();

  void OnFirstFrame() override;
  void OnDestroyed() override;

 private:
  void Subscribe(CollisionSensor* hand);
  struct Subscription {
    engine::Ref<CollisionSensor> sensor;
    uint64_t token;
  };
  std::vector<Subscription> subscriptions_;
};
