#pragma once
// NetBody: replicates one rigid body's pose (position and rotation, each in one of several frames
// of reference, quantised) and returns the body to its start pose when it falls out of the level
// or the level restarts. Where this peer is master (the host, the offline game) the body
// simulates and its pose is collected every physics step; elsewhere it is kinematic and put
// where the received frames say.
//
// State of one body (in order): the position (NetVector3, `posfull` bits a component over
// +-`posRange`) when a position mode is set; the rotation (NetQuaternion, `rotfull` bits) in the
// whole-rotation modes, or one angle (`eulerEncoder`'s full value) in the Euler modes. Delta: a
// changed bit when position or whole rotation is synced, then the position and rotation deltas
// when it is 1; in an Euler mode the angle encoder's own delta follows whatever the changed bit.
//
// A body sends the pose it sent last while it stays within one quantisation step of it (on every
// position axis, every rotation component): a resting body's jitter and a standing figure's sway
// cost the one unchanged bit, and what is shown is never more than two steps off.
//
// Widths with the defaults: World / Absolute positions 3 x 18 bits over +-500; Local / Relative
// 3 x 12 bits over +-10 (unless `posRangeOverride` is set, which applies after that rule);
// rotations 2 + 3 x 9 bits; Euler angles 12 bits over +-180 degrees. `posPrecision` and
// `rotPrecision` add bits to every count of their kind.
//
// Main thread only: every operation runs from the scope's replication passes or the object's
// hooks.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/IRespawnable.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Ref.h"
#include "multiplayer/INetBehavior.h"
#include "multiplayer/NetFloat.h"
#include "multiplayer/NetPoseBatch.h"
#include "multiplayer/NetQuaternion.h"
#include "multiplayer/NetSmoothing.h"
#include "multiplayer/NetVector3.h"

namespace engine {
class RigidBody;
}

namespace Multiplayer {

class NetBodySleep;

enum class NetBodySyncPosition { None = 0, Absolute = 1, World = 2, Local = 3, Relative = 4 };
enum class NetBodySyncRotation { None = 0, Absolute = 1, World = 2, Local = 3, EulerX = 4, EulerY = 5, EulerZ = 6, Relative = 7 };

/// A place a body respawns at once a checkpoint has been reached (the level's respawn-place
/// override components implement it).
class INetBodyOverride {
 public:
  virtual ~INetBodyOverride() = default;
  /// From this checkpoint number on the override applies.
  virtual int OverrideCheckpoint() const = 0;
  /// Maps a start position to the new place (an affine point transform).
  virtual engine::Matrix4x4 InitialToNewLocationMatrix() const = 0;
  /// Multiplied in front of the start rotation.
  virtual engine::Quaternion InitialToNewLocationRotation() const = 0;
};

class NetBody : public engine::Component, public INetBehavior, public IRespawnable {
 public:
  /// Physics steps a respawned body is held still.
  static constexpr int kResetFramesToReset = 5;
  /// The fall check runs on every tenth rendered frame.
  static constexpr int kFallCheckFrames = 10;
  /// Between two frames further apart than this (squared distance) a lerped apply jumps.
  static constexpr float kJumpDistanceSq = 15.0f;
  /// A position or rotation is set only when it differs by at least this (squared).
  static constexpr float kDifferSq = 1e-10f;

  // ---- settings (scene fields) --------------------------------------------------------------
  engine::Ref<engine::Object> relativeTo;
  NetBodySyncPosition syncPosition = NetBodySyncPosition::World;
  NetBodySyncRotation syncRotation = NetBodySyncRotation::World;
  /// Not 0: replaces the position range (after the +-10 rule of Local and Relative).
  float posRangeOverride = 0.0f;
  int posPrecision = 0;
  int rotPrecision = 0;
  bool smooth = false;
  /// Below `despawnHeight`: respawn (true) or hide (false).
  bool respawn = false;
  float despawnHeight = -50.0f;
  float respawnHeight = 5.0f;
  /// Raised after every respawn. A scene that gives the field has set it, also as an empty list
  /// (a body that needs nobody told); one that leaves it out has none, which a respawn reports.
  engine::CallbackList m_respawnEvent;
  const engine::CallbackList& RespawnEvent() const { return m_respawnEvent; }
  void SetRespawnEvent(const engine::CallbackList& e) {
    m_respawnEvent = e;
    respawnEventSet_ = true;
  }
  bool HasRespawnEvent() const { return respawnEventSet_ || !m_respawnEvent.entries.empty(); }
  /// Player bodies set it: no sleep damping.
  bool disableSleep = false;

 private:
  bool respawnEventSet_ = false;

 public:

  // ---- widths (grown by the set-up) ---------------------------------------------------------
  float posRange = 500.0f;
  uint16_t possmall = 4, poslarge = 8, posfull = 18;
  uint16_t rotsmall = 4, rotlarge = 6, rotfull = 9;
  NetFloat eulerEncoder{180.0f, 12, 4, 8};

  // ---- run time -------------------------------------------------------------------------------
  bool isKinematic = false;
  engine::Vector3 startPos, basePos;
  engine::Quaternion startRot, baseRot, baseRotInv;
  NetQuaternion collectedRot, appliedRot;
  float appliedEuler = 0.0f, collectedEuler = 0.0f;
  NetVector3 zero;
  NetQuaternion identity;
  bool isStarted = false;
  bool hasNetSetActive = false;
  int mJustReset = 0;
  engine::Vector3 mResetPosition;
  engine::Quaternion mResetRotation;
  bool isVisible = true;

  NetBody();
  ~NetBody() override;

  /// Scene fields through setters: precisions 0..8 (others logged and ignored), the two modes.
  int PosPrecision() const { return posPrecision; }
  void SetPosPrecision(int bits);
  int RotPrecision() const { return rotPrecision; }
  void SetRotPrecision(int bits);

  /// The set-up: runs once (first of OnFirstFrame, StartNetwork, SetMaster, PhysicsTick, or a
  /// direct call by code that makes bodies at run time). Reads the body, grows the widths, takes
  /// the start and base poses and creates the sleep damping.
  void Setup();
  /// The body on the object (found by the set-up; null when it has none or it was destroyed).
  engine::RigidBody* RigidBody() const;
  /// The sleep damping, or null (disableSleep, or before the set-up).
  NetBodySleep* Sleep() const { return sleep_.get(); }

  // ---- INetBehavior -------------------------------------------------------------------------
  void StartNetwork(NetIdentity& identity) override;
  void CollectState(NetStream& stream) override;
  /// The same bits through the frame's writer.
  void CollectStateInto(NetStreamWriter& writer) override;
  /// A level's bodies follow one another in its scope: the run of identities whose only
  /// behaviour is a NetBody is collected in one call (NetStateRun.h).
  NetIdentity* const* CollectStateRun(NetStreamWriter& writer, NetIdentity* const* first, NetIdentity* const* end) override;
  /// For those runs: the pose this body sends when it sends a whole position and rotation (the
  /// usual case), else false.
  bool PoseState(NetPoseSource& pose);
  void PoseCollected(const NetQuaternion& rotation) { collectedRot = rotation; }
  void ApplyLerpedState(NetStream& state0, NetStream& state1, float mix) override;
  void ApplyState(NetStream& state) override;
  void CalculateDelta(NetStream* state0, NetStream& state1, NetStream& delta) override;
  void AddDelta(NetStream* state0, NetStream& delta, NetStream& result) override;
  int CalculateMaxDeltaSizeInBits() override;
  /// Not master: kinematic. Master: the body's own kinematic setting.
  void SetMaster(bool isMaster) override;
  /// Level and checkpoint restarts: Respawn with a zero offset.
  void ResetState(int checkpoint) override;

  /// Back to the start pose plus `offset` (world axes), or the override's place for the current
  /// checkpoint; held still for kResetFramesToReset steps. Only where authoritative: nothing on
  /// a client or while a replay plays.
  void Respawn(const engine::Vector3& offset) override;
  /// Respawn lifted by (0, respawnHeight, 0).
  void Respawn();
  /// The visibility wish; the object shows only while also above despawnHeight.
  void SetVisible(bool visible);
  /// What the settings give, for level designers: the position step (units), the rotation step
  /// (degrees) and how far the furthest collider point of this body's part moves for one
  /// rotation step (units). Read the settings as they stand, on a body whose set-up has not run.
  struct Precision {
    float position, rotationDegrees, rotationAtFurthestPoint;
  };
  Precision CalculatePrecision() const;
  /// Appends a respawn-place override (kept by handle: a destroyed one is skipped).
  void AddOverride(INetBodyOverride& override);

  void OnFirstFrame() override;
  /// The set-up, the fall check every tenth rendered frame, the respawn hold, the sleep damping.
  void PhysicsTick() override;

 private:
  bool SyncsWholeRotation() const;
  /// A whole position and a whole rotation: the pose written as one pair.
  bool SyncsWholePose() const { return syncPosition != NetBodySyncPosition::None && SyncsWholeRotation(); }
  bool SyncsEuler() const;
  bool SyncsPoseBit() const;
  engine::Vector3 CollectPosition() const;
  engine::Quaternion CollectRotation() const;
  /// What a collect sends: the pose as it stands, or the pose sent last while the body is still
  /// within one quantisation step of it (each position axis; each rotation component).
  engine::Vector3 SentPosition();
  engine::Quaternion SentRotation();
  float CollectEuler() const;
  void ApplyPosition(const engine::Vector3& target);
  void ApplyRotation(const engine::Quaternion& target);
  void ApplyEuler(float angle);
  void ZeroVelocities();
  void FallCheck();
  void UpdateVisibility();
  engine::Vector3 EulerAxis() const;

  engine::Ref<engine::RigidBody> body_;
  std::unique_ptr<NetBodySleep> sleep_;
  std::unique_ptr<SmoothVector3> smoothPos_;
  std::unique_ptr<SmoothQuaternion> smoothRot_;
  std::vector<engine::Ref<engine::Component>> overrides_;
  engine::Vector3 heldPos_;
  engine::Quaternion heldRot_;
  bool hasHeldPos_ = false, hasHeldRot_ = false;
};

}  // namespace Multiplayer
