#pragma once
// A candy cane of the festive levels, planted on a joint that only a damper holds: players bend
// it back and forth, the damper giving way as the bend adds up, and once it has been bent through
// `breakAngleTravel` degrees in all it snaps off, falls, and its break is heard on every peer.
// The host or the offline game bends and breaks it; clients see its replicated body and hear the
// break through its identity's event. Lanterns carry a marker without behaviour.
#include <cstdint>

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class AudioSource;
class ConfigurableJoint;
class Object;
}  // namespace engine
namespace Multiplayer {
class NetIdentity;
class NetStream;
}  // namespace Multiplayer
class Sound2;

class CandyCane : public engine::Component {
 public:
  /// Slack of the tip before bending counts, in metres (the tip is 1 m from the pivot).
  static constexpr float kSlack = 0.1f;

  /// The pivot: its position is the joint's anchor, forward runs along the cane, right is the
  /// joint's secondary axis.
  engine::Ref<engine::Object> axis;
  float holdDamper = 5000.0f;
  float breakAngleTravel = 90.0f;
  /// The ground the cane stands in: no contacts with it while the cane stands.
  engine::Ref<engine::Object> groundedIgnoreCollider;
  engine::Ref<Sound2> sound;
  engine::Ref<engine::ConfigurableJoint> joint;
  engine::Vector3 anchor;
  /// Bend so far, as a fraction of breakAngleTravel.
  float totalTravel = 0.0f;
  engine::Ref<Multiplayer::NetIdentity> identity;
  uint32_t evtPull = 0;

  void OnActivated() override;
  void PhysicsTick() override;
  /// The holding joint: free to turn about the pivot, held by the damper only.
  engine::ConfigurableJoint& CreateJoint();
  /// Counts the tip's movement since the last step; breaks the cane past the total. True when it
  /// broke.
  bool Step();
  /// The break event: plays the break sound here.
  void OnPull(Multiplayer::NetStream&) { PlayBreakSound(); }
  /// The tip, 1 m along the pivot's forward axis, in world space.
  engine::Vector3 Tip() const;
  bool Broken() const { return broken_; }

 protected:
  virtual void PlayBreakSound();
  virtual void Note(const char*) {}

 private:
  void Break();
  bool registered_ = false;
  bool broken_ = false;
};

/// The variant that plays an audio source directly and can log its steps.
class CandyCaneDirect : public CandyCane {
 public:
  engine::Ref<engine::AudioSource> audioSource;
  bool showDebug = false;

  void OnBuilt() override { Note(" Awake "); }

 protected:
  void PlayBreakSound() override;
  void Note(const char* what) override;
};

class Lantern : public engine::Component {};
