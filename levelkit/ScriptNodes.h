#pragma once
// Graph nodes written for particular level mechanisms: a pulse pushed into the graph by other
// components, a list of clips played one per request, a hinge motor driven from an input, an object teleported back to its start and
// on to a target, a body pushed while an input is on, and the exit latch that drops a portcullis
// and lets two welded doors go.
#include <memory>
#include <string>
#include <vector>

#include "core/IReset.h"
#include "core/level/IPostReset.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Joint.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Transform.h"
#include "levelkit/Node.h"
#include "levelkit/NodeSocket.h"

namespace engine {
class AudioClip;
class AudioSource;
}
class Sound2;

namespace FloppetAPI {

/// Other components on the object call SendSignal: `sendSignal` takes the value and, with
/// useDelayTime, goes back to 0 after delayTimer seconds of real time (the game's time scale does
/// not hold it). Overlapping pulses each end with their own reset.
class SignalScriptNode1 : public Node {
 public:
  NodeOutput sendSignal;
  std::string nameTag;
  /// Seconds of real time.
  float delayTimer = 0.1f;
  bool useDelayTime = true;
  bool showDebug = false;

  void SendSignal(float signalValue);

 private:
  engine::Routine ResetLater();
};

/// Each rise of beginPlaying above 0.5 plays the next clip of audioClips on the own audio source:
/// the second first, then on in list order and round to the first. The volume is setVolume, or
/// full when that input is 0. soundPlaying is 1 for the clip's length of real time; a request
/// while a clip sounds is dropped. An empty entry sounds nothing and ends its request. With no
/// clips the node switches itself off before the first frame.
class SignalScriptPlayaRandomSound1 : public Node {
 public:
  std::vector<std::shared_ptr<engine::AudioClip>> audioClips;
  NodeInput beginPlaying;
  NodeInput setVolume;
  float localVolume = 0;
  NodeOutput soundPlaying;
  bool isPlaying = false;
  int clipArrayEntry = 0;
  int arrayEnd = 0;
  int currentClip = 0;
  std::shared_ptr<engine::AudioClip> currentAudioClip;
  /// Kept for the scene files; the own audio source plays.
  engine::Ref<engine::AudioSource> m_AudioSource;
  /// Seconds.
  float currentAudioClipDuration = 0;
  bool alwaysPlay = false;
  bool showDebug = false;
  bool beginChecking = false;

  void OnFirstFrame() override;
  void Process() override;
  void FrameTick() override;

 private:
  void PlayNext();
  engine::Routine EndAfterClip();
};

/// Sets the hinge motor's force to maxForce and, for a non-zero input, its target velocity to
/// input x targetVelocityMultipier (degrees per second); an input of 0 keeps the last target.
class SignalScriptSetAngularVelocity1 : public Node {
 public:
  NodeInput input;
  float maxForce = 1;
  engine::Ref<engine::HingeJoint> joint;
  engine::Ref<engine::RigidBody> body;
  float targetVelocityMultipier = 1;
  float incomingSignal = 0;
  bool inverse = false;
  bool showDebug = false;

  void Process() override;
};

/// On each rising edge of triggerTeleport (to 0.5 or above) the object and its children go back
/// to the poses they had before the first frame for one physics step, then the object moves to
/// targetTransform's pose.
class SignalTeleport : public Node {
 public:
  NodeInput triggerTeleport;
  engine::Ref<engine::Object> objectToTeleport;
  engine::Ref<engine::Object> targetTransform;
  float prevValue = 0;
  engine::Ref<engine::RigidBody> body;
  engine::Vector3 InitialPosition;
  engine::Quaternion InitialRotation = engine::Quaternion::identity();
  int InitialChildren = 0;
  std::vector<engine::Vector3> ChildPosition;
  std::vector<engine::Quaternion> ChildRotation;
  bool doTeleport = false;
  int telePhase = 0;

  void OnFirstFrame() override;
  void Process() override;
  void PhysicsTick() override;
};

/// Every frame while |input| >= 0.5: forceToApply at forcePosition on the body, as a continuous
/// force; with oneShot only on the first such frame after each level reset.
class SignalToForce : public Node, public IReset {
 public:
  NodeInput input;
  bool oneShot = true;
  bool appliedForce = false;
  engine::Ref<engine::RigidBody> body;
  engine::Vector3 forcePosition;
  engine::Vector3 forceToApply;

  void FrameTick() override;
  void ResetState(int) override { appliedForce = false; }
};

/// input above 0.5 drops the portcullis (no longer kinematic) and, 2 s of game time later, lets
/// the left and right doors go (their fixed joints are destroyed) with the release sound. A level
/// reset stops that, holds the portcullis again and, once everything is back in place, welds the
/// doors again with the joints they had, so a restarted level latches its doors as at the start.
class ExitLatch : public Node, public IReset, public IPostReset {
 public:
  NodeInput input;
  engine::Ref<engine::RigidBody> left;
  engine::Ref<engine::RigidBody> right;
  engine::Ref<engine::RigidBody> portcullis;
  engine::Ref<engine::AudioSource> doorReleaseSample;
  engine::Ref<Sound2> doorReleaseSound;

  void OnFirstFrame() override;
  void Process() override;
  void ResetState(int checkpoint) override;
  void PostResetState(int checkpoint) override;
  /// Fixed joints on the two doors now.
  int LatchCount() const;

 private:
  /// What a door's weld was made of, to make it again.
  struct Weld {
    engine::Ref<engine::RigidBody> door;
    engine::Ref<engine::RigidBody> connectedBody;
    float breakForce;
    float breakTorque;
    bool enableCollision;
  };
  engine::Routine Release();
  void Record(engine::RigidBody* door);
  std::vector<Weld> welds_;
  bool released_ = false;
};

}  // namespace FloppetAPI
