#pragma once
// Rope: a physical rope laid along a path of handle points. It is built once, at its first
// activation, as a chain of capsule bodies ("bones") jointed end to end by limited configurable
// joints, optionally pinned at either end to the world or to a body; it is drawn as a tube through
// the bones (RopeRender), replicated as a chain of quantised points and put back into its built
// pose by a level reset or a respawn. Base of the extending rope and the bendable bar.
//
// Bone i's local Z axis runs along the rope; its ends are (0, 0, -boneLen/2) (start side) and
// (0, 0, +boneLen/2). The bones are children of the rope's object.
//
// State (world space): the start point through `posEncoder` (3 x 18 bits over +-500), then one
// difference per bone from the previous end to this bone's end through `diffEncoder` (3 x 11 bits
// over +-3.90625; a bone end farther than that from the previous one is clamped). Both quantise
// to the same step, and the differences are taken along the quantised chain so that rounding does
// not add up along the rope: 54 + n x 33 bits, 384 for ten bones.
//
// The layout is the same in every frame: a rope that is disabled, inactive or was never built
// still writes (and reads) its start point and n differences, so a scope's delta, which always
// walks n + 1 vectors, never runs past its state. A delta writes a changed bit per vector; the
// worst case counts them.
#include <memory>
#include <string>
#include <vector>

#include "core/IRespawnable.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Ref.h"
#include "mechanisms/RopeRender.h"
#include "multiplayer/INetBehavior.h"
#include "multiplayer/NetBodySleep.h"
#include "multiplayer/NetVector3.h"

namespace engine {
class RigidBody;
class Transform;
}  // namespace engine
namespace Multiplayer {
class NetStream;
}  // namespace Multiplayer

class Rope : public RopeRender, public Multiplayer::INetBehavior, public IRespawnable {
 public:
  std::vector<engine::Ref<engine::Object>> handles;
  bool fixStart = false, fixEnd = false;
  bool fixStartDir = false, fixEndDir = false;
  engine::Ref<engine::RigidBody> startBody, endBody;
  int rigidSegments = 10;
  float segmentMass = 20.0f;
  float lengthMultiplier = 1.0f;
  std::shared_ptr<engine::PhysicsMaterial> ropeMaterial;
  std::vector<engine::Ref<engine::Object>> bones;
  std::vector<std::unique_ptr<Multiplayer::NetBodySleep>> boneSleep;
  /// Bone centres in the rope's local space; a level may store a prebaked pose here.
  std::vector<engine::Vector3> bonePos;
  /// Bone rotations relative to the rope, Euler degrees; stored with bonePos.
  std::vector<engine::Vector3> boneRot;
  bool showDebug = false;
  bool freezeLastSegmentRotation = false;
  bool initialized = false;
  std::vector<engine::Vector3> boneForward, boneRight, boneUp;
  /// Each bone's straight-line placement in world space, as first built.
  std::vector<engine::Vector3> originalPositions;
  float boneLen = 0.0f;
  Multiplayer::NetStream* originalState = nullptr;
  Multiplayer::NetVector3Encoder posEncoder{500.0f, 18, 4, 8};
  Multiplayer::NetVector3Encoder diffEncoder{3.90625f, 11, 3, 7};

  /// Tag and collision layer of every bone.
  static constexpr const char* kBoneTag = "Target";
  static constexpr int kBoneLayer = 14;

  Rope() = default;
  ~Rope() override;

  // ---- scene fields ---------------------------------------------------------------------------
  const std::vector<engine::Ref<engine::Object>>& Handles() const { return handles; }
  void SetHandles(const std::vector<engine::Ref<engine::Object>>& h) { handles = h; }
  bool FixStart() const { return fixStart; }
  void SetFixStart(bool v) { fixStart = v; }
  bool FixEnd() const { return fixEnd; }
  void SetFixEnd(bool v) { fixEnd = v; }
  bool FixStartDir() const { return fixStartDir; }
  void SetFixStartDir(bool v) { fixStartDir = v; }
  bool FixEndDir() const { return fixEndDir; }
  void SetFixEndDir(bool v) { fixEndDir = v; }
  engine::Ref<engine::RigidBody> StartBody() const { return startBody; }
  void SetStartBody(engine::Ref<engine::RigidBody> b) { startBody = b; }
  engine::Ref<engine::RigidBody> EndBody() const { return endBody; }
  void SetEndBody(engine::Ref<engine::RigidBody> b) { endBody = b; }
  int RigidSegments() const { return rigidSegments; }
  /// Fixed once built (the state layout depends on it); at least 1.
  void SetRigidSegments(int n);
  float SegmentMass() const { return segmentMass; }
  void SetSegmentMass(float m) { segmentMass = m; }
  float LengthMultiplier() const { return lengthMultiplier; }
  void SetLengthMultiplier(float m) { lengthMultiplier = m; }
  const std::vector<engine::Vector3>& BonePos() const { return bonePos; }
  void SetBonePos(const std::vector<engine::Vector3>& v) { bonePos = v; }
  const std::vector<engine::Vector3>& BoneRot() const { return boneRot; }
  void SetBoneRot(const std::vector<engine::Vector3>& v) { boneRot = v; }
  bool ShowDebug() const { return showDebug; }
  void SetShowDebug(bool v) { showDebug = v; }
  bool FreezeLastSegmentRotation() const { return freezeLastSegmentRotation; }
  void SetFreezeLastSegmentRotation(bool v) { freezeLastSegmentRotation = v; }

  // ---- building and drawing -------------------------------------------------------------------
  /// Builds the rope once (later activations do nothing).
  void OnActivated() override;
  /// World positions of the handles, in order; subclasses may lay their own path.
  virtual std::vector<engine::Vector3> GetHandlePositions();
  void GetPoint(float dist, engine::Vector3& pos, engine::Vector3& normal, engine::Vector3& binormal) override;
  void ReadData() override;
  void CheckDirty() override;
  void PhysicsTick() override;
  void OnDestroyed() override;

  /// The bones in use (0 until built).
  int BoneCount() const { return static_cast<int>(bones.size()); }
  engine::RigidBody* BoneBody(int i) const;

  // ---- replication ----------------------------------------------------------------------------
  void StartNetwork(Multiplayer::NetIdentity&) override {}
  void CollectState(Multiplayer::NetStream& stream) override;
  void ApplyLerpedState(Multiplayer::NetStream& state0, Multiplayer::NetStream& state1, float mix) override;
  void ApplyState(Multiplayer::NetStream& stream) override;
  void CalculateDelta(Multiplayer::NetStream* state0, Multiplayer::NetStream& state1,
                      Multiplayer::NetStream& delta) override;
  void AddDelta(Multiplayer::NetStream* state0, Multiplayer::NetStream& delta, Multiplayer::NetStream& result) override;
  int CalculateMaxDeltaSizeInBits() override;
  void SetMaster(bool) override {}
  /// Back to the pose collected right after building; velocities zeroed.
  void ResetState(int checkpoint) override;
  /// ResetState, then every bone moved by `offset`, and the mesh rebuilt even off screen.
  void Respawn(const engine::Vector3& offset) override;

 protected:
  /// Vectors after the start point in every state: the bones once built, else rigidSegments.
  int StateSegments() const;
  void Debug(const char* label) const;
  /// Places the bones along the chain of start point + differences read by `next`.
  template <typename Next>
  void ApplyChain(Next&& next);
};
