#pragma once
// One player's figure: the component on the figure's root object (which is also the rigid body
// of the hip ball); the ragdoll's sixteen parts are its descendants. Once per physics step it
// tests for a knock-out, runs the muscles, keeps the movement state (standing, walking, climbing,
// jumping, sliding, falling, knocked out, spawning) and clips implausible velocity jumps of its
// bodies. Only the simulating peer (not a network client, not during replay playback) drives
// muscles and changes states. Around that: spawning, resets, letting go, knock-outs, drag,
// whole-body velocity and the whole-figure shift (a scroll, raised as a network event).
//
// Calling order: the player makes the figure object (activation lists it), builds the ragdoll
// under it, calls Ragdoll::BindBall with this object, Initialize, then SpawnAt.
#include <array>
#include <cstdint>
#include <vector>

#include "character/FloppetState.h"
#include "core/level/FloppetBase.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Ref.h"

namespace engine {
class Transform;
class RigidBody;
class FixedJoint;
}  // namespace engine
namespace Multiplayer {
class NetStream;
}
class Ragdoll;
class FloppetControls;
class GroundManager;
class GrabManager;
class FloppetMotion2;

class Floppet : public FloppetAPI::FloppetBase {
 public:
  /// Every active figure, in activation order. Handles: a destroyed figure reads null.
  static std::vector<engine::Ref<Floppet>> all;
  /// The most recently activated figure; not cleared when it goes away (then it reads null).
  static engine::Ref<Floppet> instance;

  // Tunings (seconds, degrees, units/s^2).
  static constexpr float kKnockoutHit = 30.0f;
  static constexpr float kJumpDelay = 0.5f;
  static constexpr float kGroundDelayAfterJump = 0.2f;
  static constexpr float kMaxAcceleration = 1000.0f;
  static constexpr float kMaxAngularVelocity = 10.0f;
  static constexpr int kGroundAngleSamples = 60;
  static constexpr float kSlideAngle = 45.0f;
  /// The largest vertical speed a figure keeps through SpawnAt (units/s).
  static constexpr float kMaxSpawnSpeed = 5.0f;
  /// Continuous collision of every body, in shares of the body's inner radius (the largest
  /// sphere about its centre inside its solid colliders): a step longer than the threshold is
  /// swept with a sphere of the radius share.
  static constexpr float kCcdThresholdShare = 1.0f;
  static constexpr float kCcdRadiusShare = 0.9f;

  engine::Vector3 targetDirection;
  engine::Vector3 targetLiftDirection;
  bool jump = false;
  bool disableInput = false;
  /// Set by the player code: this figure belongs to the device's own player.
  bool isLocalPlayer = false;
  engine::Ref<Ragdoll> ragdoll;
  engine::Ref<FloppetControls> controls;
  engine::Ref<GroundManager> groundManager;
  engine::Ref<GrabManager> grabManager;
  engine::Ref<FloppetMotion2> motionControl2;
  FloppetState state = FloppetState::Idle;
  bool onGround = false;
  float groundAngle = 90;
  bool hasGrabbed = false;
  bool isClimbing = false;
  engine::Ref<Floppet> grabbedByFloppet;
  float unconsciousTime = 0;
  float maxUnconsciousTime = 3;
  engine::Vector3 grabStartPosition;
  std::vector<engine::Ref<engine::RigidBody>> rigidbodies;
  std::vector<engine::Vector3> velocities;
  float weight = 0;
  float mass = 0;
  float lastFrameHit = 0;
  float thisFrameHit = 0;
  float fallTimer = 0;
  float groundDelay = 0;
  float jumpDelay = 0;
  float slideTimer = 0;
  std::array<float, kGroundAngleSamples> groundAngles{};
  int groundAnglesIdx = 0;
  float groundAnglesSum = 0;
  float lastGroundAngle = 0;
  uint32_t evtScroll = 0;
  /// The player's network identity was found and carries the scroll event.
  bool identity = false;
  engine::Ref<engine::FixedJoint> hook;
  bool skipLimiting = false;
  bool isFallSpeedInitialized = false;
  bool isFallSpeedLimited = false;
  bool overridenDrag = false;

  // Hooks.
  void OnActivated() override;
  void OnDeactivated() override;
  void OnFirstFrame() override;
  void PhysicsTick() override;

  /// Once, after the ball is bound: finds the ragdoll, sets up the muscles and the head, then
  /// InitializeBodies.
  void Initialize();
  /// Collects the rigid bodies of this object and below (ball and parts), zeroes the remembered
  /// velocities, caps each body's angular speed at 10 rad/s, gives each its continuous collision
  /// (kCcdThresholdShare, kCcdRadiusShare), sums the mass.
  void InitializeBodies();

  /// Sum of velocity x mass over the bodies.
  engine::Vector3 Momentum() const;
  /// Mass-weighted mean velocity (zero without mass).
  engine::Vector3 Velocity() const;

  /// Records a hit (a change of velocity, weighted by the part's knock-down weight); the largest
  /// of a step counts for the knock-out.
  void ReceiveHit(const engine::Vector3& impulse);
  /// Unconscious for maxUnconsciousTime, or for `time` seconds.
  void MakeUnconscious();
  void MakeUnconscious(float time);
  /// Both hands let go and refuse to grab for `blockTime` seconds.
  void ReleaseGrab(float blockTime);
  /// Each hand holding `item` lets go (left first).
  void ReleaseGrab(const engine::Object* item, float blockTime);
  /// Managers reset; the ground-angle samples and their sum to 0.
  void Reset();
  /// Spawns so the figure falls through `pos` 2 s later (19.62 above it at rest), with a random
  /// spin when slow; state Spawning until it lands. The horizontal velocity goes, the vertical is
  /// capped at kMaxSpawnSpeed either way.
  void SpawnAt(const engine::Vector3& pos);
  /// SpawnAt(spawn point position + offset).
  void SpawnAt(const engine::Transform& spawnPoint, const engine::Vector3& offset);
  /// Authoritative only: shifts the whole figure so its root is at `pos`.
  void SetPosition(const engine::Vector3& pos);
  /// Shifts the whole figure by `offset` (authoritative), the local player's clouds and camera,
  /// and raises the scroll event on the host (or while recording).
  void Scroll(const engine::Vector3& offset);
  /// The scroll event's handler: reads the 36-bit offset and scrolls by it.
  void OnScroll(Multiplayer::NetStream& stream);
  /// Writes / reads the scroll payload: x, y, z as 12-bit two's complement of value / 500 x 2048
  /// (truncated toward 0, clamped to -2048..2047).
  static void WriteScroll(Multiplayer::NetStream& stream, const engine::Vector3& offset);
  static engine::Vector3 ReadScroll(Multiplayer::NetStream& stream);

  /// Removes the whole-body horizontal velocity; returns (0, V.y, 0).
  engine::Vector3 KillHorizontalVelocity();
  /// Caps the whole-body vertical speed at `max` up or down, the same change to every body;
  /// returns the resulting velocity.
  engine::Vector3 LimitVerticalVelocity(float max);
  /// Caps the whole-body horizontal speed at `max`; returns the resulting velocity.
  engine::Vector3 LimitHorizontalVelocity(float max);
  /// Caps the whole-body velocity (its vertical part alone when `killHorizontal`); returns the
  /// velocity it had before.
  engine::Vector3 ControlVelocity(float maxVelocity, bool killHorizontal);
  /// Every body gets the spin d x 100 x multiplier (d random on the unit sphere) as a velocity
  /// change.
  void AddRandomTorque(float multiplier);
  /// Every body's linear drag; an external drag holds until ResetDrag.
  void SetDrag(float drag, bool external);
  void ResetDrag();
  /// 0.05 while a level plays, 0.1 otherwise; set only when the play state flips.
  void LimitFallSpeed();
  /// Parks the figure far above the level, pinned by the head.
  void Hide();
  void Show();

  /// The first listed figure of the local player, or null.
  static Floppet* GetLocalFloppet();
  /// Not a network client and no replay playing.
  static bool Authoritative();
  /// Looks along pitch and yaw (degrees): (sin y cos p, -sin p, cos y cos p).
  static engine::Vector3 Direction(float pitch, float yaw);

 private:
  void ProcessInput();
  void ProcessUnconscious(float dt);
  void ProcessFall(float dt);
  void PushGroundAngle();
  void LimitVelocities(float dt);
  bool Limp() const {
    return state == FloppetState::Unconscious || state == FloppetState::Dead || state == FloppetState::Spawning;
  }
};
